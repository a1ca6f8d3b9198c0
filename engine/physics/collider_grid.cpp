#include "engine/physics/collider_grid.h"

namespace engine::physics_detail {
namespace {

// Cells hold about this many colliders where the crowd is (by its bounds' area): small
// cells let a touching cast stop after the few rings around its origin.
constexpr float kPerCell = 0.5f;
// Boxes wider than this many mean extents (or spacings) go to the list scanned by all.
constexpr float kLargeFactor = 4.0f;

bool Finite(const Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z) && !b.empty();
}

float Extent(const Aabb& b) {
  return std::max(b.max.x - b.min.x, b.max.z - b.min.z);
}

Vec3 Centre(const Aabb& b) {
  return (b.min + b.max) * 0.5f;
}

constexpr std::uint32_t kNotFiled = 0xFFFFFFFFu;
constexpr std::uint32_t kLarge = 0xFFFFFFFEu;

}  // namespace

void ColliderGrid::Clear() {
  nx_ = nz_ = 0;
  filed_ = Aabb{};
  start_.clear();
  for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) v->clear();
  tag_.clear();
  filedTriggers_ = false;
  ids_.clear();
  large_.clear();
}

bool ColliderGrid::Build(const std::vector<ColliderItem>& items) {
  Clear();
  const std::size_t n = items.size();
  // Where each collider is and how large, read once: cellOf_ holds kNotFiled for removed
  // items, kLarge for boxes that are not finite, else (until filed) nothing yet.
  centreX_.resize(n);
  centreZ_.resize(n);
  extent_.resize(n);
  cellOf_.resize(n);
  // The typical size of the layer's colliders and where most of them are: centres within
  // three deviations of the mean, a second time without the stragglers the first round
  // found, so that a few far away do not stretch the cells. Colliders outside those bounds
  // are filed in the edge cells, which the queries near them reach.
  double sum[2] = {0, 0}, square[2] = {0, 0}, extentSum = 0.0;
  std::size_t finite = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ColliderItem& it = items[i];
    if (it.slot == ColliderItem::kRemoved) {
      cellOf_[i] = kNotFiled;
      continue;
    }
    if (it.slot & kTrigger) return false;  // no room for the trigger bit
    if (!Finite(it.box)) {
      cellOf_[i] = kLarge;
      continue;
    }
    const Vec3 c = Centre(it.box);
    const float e = Extent(it.box);
    centreX_[i] = c.x;
    centreZ_[i] = c.z;
    extent_[i] = e;
    cellOf_[i] = 0;
    sum[0] += c.x;
    sum[1] += c.z;
    square[0] += static_cast<double>(c.x) * c.x;
    square[1] += static_cast<double>(c.z) * c.z;
    extentSum += e;
    ++finite;
  }
  if (finite == 0) return false;
  const double count = static_cast<double>(finite);
  const float mean = static_cast<float>(extentSum / count);
  float lo[2], hi[2];
  for (int a = 0; a < 2; ++a) {
    const double m = sum[a] / count;
    const double deviation = std::sqrt(std::max(0.0, square[a] / count - m * m));
    lo[a] = static_cast<float>(m - 3.0 * deviation - mean - 1e-3);
    hi[a] = static_cast<float>(m + 3.0 * deviation + mean + 1e-3);
  }
  Aabb core;
  float x0 = kInf, x1 = -kInf, z0 = kInf, z1 = -kInf;
  for (std::size_t i = 0; i < n; ++i) {
    if (cellOf_[i] != 0) continue;
    const float x = centreX_[i], z = centreZ_[i];
    if (!(x >= lo[0] && x <= hi[0] && z >= lo[1] && z <= hi[1])) continue;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    z0 = std::min(z0, z);
    z1 = std::max(z1, z);
  }
  if (!(x0 <= x1)) return false;
  core.min = Vec3(x0, 0.0f, z0);
  core.max = Vec3(x1, 0.0f, z1);
  const float area = (core.max.x - core.min.x + mean) * (core.max.z - core.min.z + mean);
  const float spacing = std::sqrt(kPerCell * area / static_cast<float>(finite));
  const float largeCut = kLargeFactor * std::max(mean, spacing);

  std::size_t large = 0, filed = 0;
  float widest = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    if (cellOf_[i] == kNotFiled) continue;
    if (cellOf_[i] == kLarge || extent_[i] > largeCut) {
      cellOf_[i] = kLarge;
      ++large;
      continue;
    }
    ++filed;
    widest = std::max(widest, extent_[i]);
  }
  if (large > std::max<std::size_t>(16, finite / 32)) return false;
  const float reach = 0.5f * widest;

  float cell = std::max({spacing, reach, 1e-4f});
  const double maxCells = 4.0 * static_cast<double>(filed) + 64.0;
  double cx = 1.0, cz = 1.0;
  for (;;) {
    cx = std::floor(static_cast<double>(core.max.x - core.min.x) / cell) + 1.0;
    cz = std::floor(static_cast<double>(core.max.z - core.min.z) / cell) + 1.0;
    if (cx * cz <= maxCells) break;
    cell *= static_cast<float>(std::sqrt(cx * cz / maxCells)) * 1.01f;
  }
  reach_ = reach;
  cell_ = cell;
  invCell_ = 1.0f / cell;
  originX_ = core.min.x;
  originZ_ = core.min.z;
  nx_ = static_cast<int>(cx);
  nz_ = static_cast<int>(cz);
  // Cell indices are computed in floats; bounds drawn from them allow for the rounding.
  slack_ = 1e-5f *
           (cell * static_cast<float>(nx_ + nz_ + 2) + std::fabs(originX_) + std::fabs(originZ_));

  // One counting sort by cell, keeping item order within each cell.
  const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
  start_.assign(cells + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t mark = cellOf_[i];
    if (mark == kNotFiled) continue;
    if (mark == kLarge) {
      large_.push_back(items[i]);
      cellOf_[i] = kNotFiled;
      continue;
    }
    const auto at = static_cast<std::uint32_t>(CellZ(centreZ_[i]) * nx_ + CellX(centreX_[i]));
    cellOf_[i] = at;
    ++start_[at + 1];
  }
  for (std::size_t c = 1; c <= cells; ++c) start_[c] += start_[c - 1];
  for (auto* v : {&minX_, &minY_, &minZ_}) v->assign(filed + kPad, kInf);
  for (auto* v : {&maxX_, &maxY_, &maxZ_}) v->assign(filed + kPad, -kInf);
  tag_.assign(filed + kPad, 0);
  ids_.resize(filed);
  Vec3 lowest(kInf), highest(-kInf);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::uint32_t at = cellOf_[i];
    if (at == kNotFiled) continue;
    // start_[at] runs through the cell while filing and ends at the next cell's start.
    const std::uint32_t k = start_[at]++;
    const ColliderItem& it = items[i];
    for (int a = 0; a < 3; ++a) {
      lowest[a] = std::min(lowest[a], it.box.min[a]);
      highest[a] = std::max(highest[a], it.box.max[a]);
    }
    minX_[k] = it.box.min.x;
    minY_[k] = it.box.min.y;
    minZ_[k] = it.box.min.z;
    maxX_[k] = it.box.max.x;
    maxY_[k] = it.box.max.y;
    maxZ_[k] = it.box.max.z;
    tag_[k] = it.slot | (it.trigger ? kTrigger : 0u);
    filedTriggers_ = filedTriggers_ || it.trigger;
    ids_[k] = it.id;
  }
  filed_.min = lowest;
  filed_.max = highest;
  // Back to each cell's first entry.
  for (std::size_t c = cells; c > 0; --c) start_[c] = start_[c - 1];
  if (cells > 0) start_[0] = 0;
  return true;
}

}  // namespace engine::physics_detail
