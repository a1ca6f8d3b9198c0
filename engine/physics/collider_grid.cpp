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

}  // namespace

void ColliderGrid::Clear() {
  nx_ = nz_ = 0;
  filed_ = Aabb{};
  start_.clear();
  for (auto* v : {&minX_, &minY_, &minZ_, &maxX_, &maxY_, &maxZ_}) v->clear();
  tag_.clear();
  ids_.clear();
  large_.clear();
}

bool ColliderGrid::Build(const std::vector<ColliderItem>& items) {
  Clear();
  // The typical size of the layer's colliders and where most of them are: centres within
  // three deviations of the mean, a second time without the stragglers the first round
  // found, so that a few far away do not stretch the cells. Colliders outside those bounds
  // are filed in the edge cells, which the queries near them reach.
  double sum[2] = {0, 0}, square[2] = {0, 0}, extentSum = 0.0;
  std::size_t finite = 0;
  for (const ColliderItem& it : items) {
    if (it.slot == ColliderItem::kRemoved || !Finite(it.box)) continue;
    const Vec3 c = Centre(it.box);
    sum[0] += c.x;
    sum[1] += c.z;
    square[0] += static_cast<double>(c.x) * c.x;
    square[1] += static_cast<double>(c.z) * c.z;
    extentSum += Extent(it.box);
    ++finite;
  }
  if (finite == 0) return false;
  const double n = static_cast<double>(finite);
  const float mean = static_cast<float>(extentSum / n);
  double lo[2], hi[2];
  for (int a = 0; a < 2; ++a) {
    const double m = sum[a] / n;
    const double deviation = std::sqrt(std::max(0.0, square[a] / n - m * m));
    lo[a] = m - 3.0 * deviation - mean - 1e-3;
    hi[a] = m + 3.0 * deviation + mean + 1e-3;
  }
  Aabb core;
  for (const ColliderItem& it : items) {
    if (it.slot == ColliderItem::kRemoved || !Finite(it.box)) continue;
    const Vec3 c = Centre(it.box);
    if (c.x >= lo[0] && c.x <= hi[0] && c.z >= lo[1] && c.z <= hi[1]) core.Grow(c);
  }
  if (core.empty()) return false;
  const float area = (core.max.x - core.min.x + mean) * (core.max.z - core.min.z + mean);
  const float spacing = std::sqrt(kPerCell * area / static_cast<float>(finite));
  const float largeCut = kLargeFactor * std::max(mean, spacing);
  auto isLarge = [&](const Aabb& b) { return !Finite(b) || Extent(b) > largeCut; };

  std::size_t large = 0, filed = 0;
  float reach = 0.0f;
  for (const ColliderItem& it : items) {
    if (it.slot == ColliderItem::kRemoved) continue;
    if (it.slot & kTrigger) return false;  // no room for the trigger bit
    if (isLarge(it.box)) {
      ++large;
      continue;
    }
    ++filed;
    filed_.Grow(it.box);
    reach = std::max(
        {reach, 0.5f * (it.box.max.x - it.box.min.x), 0.5f * (it.box.max.z - it.box.min.z)});
  }
  if (large > std::max<std::size_t>(16, finite / 32)) return false;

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
  cellOf_.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ColliderItem& it = items[i];
    cellOf_[i] = kNotFiled;
    if (it.slot == ColliderItem::kRemoved) continue;
    if (isLarge(it.box)) {
      large_.push_back(it);
      continue;
    }
    const Vec3 c = Centre(it.box);
    const auto at = static_cast<std::uint32_t>(CellZ(c.z) * nx_ + CellX(c.x));
    cellOf_[i] = at;
    ++start_[at + 1];
  }
  for (std::size_t c = 1; c <= cells; ++c) start_[c] += start_[c - 1];
  for (auto* v : {&minX_, &minY_, &minZ_}) v->assign(filed + kPad, kInf);
  for (auto* v : {&maxX_, &maxY_, &maxZ_}) v->assign(filed + kPad, -kInf);
  tag_.assign(filed + kPad, 0);
  ids_.resize(filed);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::uint32_t at = cellOf_[i];
    if (at == kNotFiled) continue;
    // start_[at] runs through the cell while filing and ends at the next cell's start.
    const std::uint32_t k = start_[at]++;
    const ColliderItem& it = items[i];
    minX_[k] = it.box.min.x;
    minY_[k] = it.box.min.y;
    minZ_[k] = it.box.min.z;
    maxX_[k] = it.box.max.x;
    maxY_[k] = it.box.max.y;
    maxZ_[k] = it.box.max.z;
    tag_[k] = it.slot | (it.trigger ? kTrigger : 0u);
    ids_[k] = it.id;
  }
  // Back to each cell's first entry.
  for (std::size_t c = cells; c > 0; --c) start_[c] = start_[c - 1];
  if (cells > 0) start_[0] = 0;
  return true;
}

}  // namespace engine::physics_detail
