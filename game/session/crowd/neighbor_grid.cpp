#include "game/session/crowd/neighbor_grid.h"

#include <limits>

namespace {
bool Finite(float v) { return v == v && std::abs(v) < 1.0e30f; }
}  // namespace

std::int32_t NeighborGrid::Column(float x) const {
  const float c = std::floor((x - originX_) * inverseCell_);
  if (!(c == c)) return 0;  // NaN: any cell will do, the distance test rejects it
  return static_cast<std::int32_t>(std::clamp(c, 0.0f, static_cast<float>(columns_ - 1)));
}

std::int32_t NeighborGrid::Row(float z) const {
  const float c = std::floor((z - originZ_) * inverseCell_);
  if (!(c == c)) return 0;
  return static_cast<std::int32_t>(std::clamp(c, 0.0f, static_cast<float>(rows_ - 1)));
}

void NeighborGrid::Build(const engine::Vec3* positions, std::size_t count, float radius) {
  radius_ = radius;
  radiusSqLow_ = radius * radius * (1.0f - 1e-4f);
  radiusSqHigh_ = radius * radius * (1.0f + 1e-4f);

  float minX = std::numeric_limits<float>::max(), minZ = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Vec3 p = positions[i];
    if (!Finite(p.x) || !Finite(p.z)) continue;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  if (minX > maxX) minX = maxX = minZ = maxZ = 0.0f;

  // Cells a little wider than the radius, so a neighbour at exactly the radius never falls
  // two cells away through rounding; wider still when the box would need too many cells.
  // Clamping a coordinate into the grid never separates two points that are within the
  // radius, so any clamped outliers only cost time.
  const double width = static_cast<double>(maxX) - minX, depth = static_cast<double>(maxZ) - minZ;
  double cell = radius * 1.001;
  const double maxCells = 4.0 * static_cast<double>(count) + 64.0;
  if ((width / cell + 1) * (depth / cell + 1) > maxCells) cell = std::sqrt(width * depth / maxCells) + cell;
  inverseCell_ = static_cast<float>(1.0 / cell);
  originX_ = minX;
  originZ_ = minZ;
  columns_ = static_cast<std::int32_t>(std::min(width / cell + 1, 1.0e6));
  rows_ = static_cast<std::int32_t>(std::min(depth / cell + 1, 1.0e6));
  columns_ = std::max(columns_, 1);
  rows_ = std::max(rows_, 1);

  const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  cellStart_.assign(cells + 1, 0);
  memberCell_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = static_cast<std::uint32_t>(Row(positions[i].z) * columns_ + Column(positions[i].x));
    memberCell_[i] = c;
    ++cellStart_[c + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];

  // Counting sort by cell; ascending index order survives within each cell.
  sortedIndex_.resize(count);
  sortedPosition_.resize(count);
  sortedCell_.resize(count);
  std::vector<std::uint32_t>& cursor = memberCell_;  // reused: each entry becomes its slot
  std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = cursor[i];
    const std::uint32_t at = next[c]++;
    sortedIndex_[at] = static_cast<std::uint32_t>(i);
    sortedPosition_[at] = positions[i];
    sortedCell_[at] = c;
  }
}
