#pragma once
// One collider as a layer's query structures hold it: its world bounds and what a query needs
// to report or skip it without reading the collider itself.
#include <cstdint>

#include "engine/physics/shape_geometry.h"

namespace engine::physics_detail {

struct ColliderItem {
  static constexpr std::uint32_t kRemoved = 0xFFFFFFFFu;
  Aabb box;
  std::uint32_t slot = kRemoved;
  bool trigger = false;
  std::int64_t id = 0;  // orders colliders for tie breaks (creation order)
};

}  // namespace engine::physics_detail
