/*
 * Orders cast origins along a grid over x and z. A first pass finds the bounds, from which the
 * cell size follows; a second gives each cast its cell and counts them, and a counting sort writes
 * the indices. The member vectors are reused between calls, so concurrent sorts need separate
 * objects.
 */
#include "engine/physics/cast_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Casts per cell where the batch is (by its bounds' area).
constexpr float kPerCell = 4.0f;

const Vec3& At(const Vec3* origins, std::size_t i, std::size_t stride) {
  return *reinterpret_cast<const Vec3*>(reinterpret_cast<const char*>(origins) + i * stride);
}

// Leaves y out, since the cells ignore it.
bool Usable(const Vec3& p) {
  return std::fabs(p.x) < 1e30f && std::fabs(p.z) < 1e30f;  // false for NaN too
}

}  // namespace

const std::uint32_t* CastOrder::Sort(const Vec3* origins, std::size_t count, std::size_t stride) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float minX = kInf, minZ = kInf, maxX = -kInf, maxZ = -kInf;
  std::size_t usable = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& p = At(origins, i, stride);
    if (!Usable(p)) continue;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
    ++usable;
  }
  int nx = 1, nz = 1;
  float inv = 0.0f;
  if (usable > 0) {
    const double w = static_cast<double>(maxX) - minX, d = static_cast<double>(maxZ) - minZ;
    // For 49 casts over 70 by 70 a cell is about 20 wide, giving 4 cells each way. The small terms
    // keep a batch on a line or a point from getting a zero cell.
    const double cell = std::max(std::sqrt(kPerCell * (w + 1e-3) * (d + 1e-3) / usable), 1e-3);
    nx = static_cast<int>(std::min(w / cell + 1.0, 4096.0));
    nz = static_cast<int>(std::min(d / cell + 1.0, 4096.0));
    inv = static_cast<float>(1.0 / cell);
  }
  auto index = [inv](float v, float lo, int n) {
    const float f = (v - lo) * inv;
    if (!(f > 0.0f)) return 0;
    return f >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(f);
  };
  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz);
  start_.assign(cells + 1, 0);
  cellOf_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& p = At(origins, i, stride);
    // Unusable origins share cell 0, so every cast still appears in the order once.
    std::uint32_t c = 0;
    if (Usable(p)) {
      const int z = index(p.z, minZ, nz);
      int x = index(p.x, minX, nx);
      // With nx = 4, x = 3 in row 1 becomes cell 4, right after its neighbour, cell 3 of row 0.
      if (z & 1) x = nx - 1 - x;
      c = static_cast<std::uint32_t>(z * nx + x);
    }
    cellOf_[i] = c;
    ++start_[c + 1];
  }
  // Counts sit one place up, so the sums give each cell's first position: counts 2, 0, 3 become
  // starts 0, 2, 2 and the end 5.
  for (std::size_t c = 1; c <= cells; ++c) start_[c] += start_[c - 1];
  order_.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    order_[start_[cellOf_[i]]++] = static_cast<std::uint32_t>(i);
  return order_.data();
}

}  // namespace engine::physics_detail
