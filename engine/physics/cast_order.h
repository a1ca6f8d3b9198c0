#pragma once
// An order for a large batch of casts in which neighbouring casts come one after another:
// cells over x and z of their origins, row by row (every other row backwards), in command
// order within a cell. Casts from one neighbourhood read the same colliders, which then stay
// in cache. A counting sort, so the order depends on the commands alone.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine::physics_detail {

class CastOrder {
 public:
  // origins[i * stride] (in bytes) for i < count; the order stays valid until the next call.
  const std::uint32_t* Sort(const Vec3* origins, std::size_t count, std::size_t stride);

 private:
  std::vector<std::uint32_t> cellOf_;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> order_;
};

}  // namespace engine::physics_detail
