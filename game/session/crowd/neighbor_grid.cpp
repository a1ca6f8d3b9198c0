#include "game/session/crowd/neighbor_grid.h"

#include <algorithm>
#include <bit>

std::int32_t NeighborGrid::CellOf(float v) const {
  float c = std::floor(v * inverseCell_);
  if (!(c == c)) c = 0.0f;  // NaN: any cell will do, the distance test rejects it
  return static_cast<std::int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

std::uint32_t NeighborGrid::Slot(std::int32_t cx, std::int32_t cz) const {
  return (static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u) & mask_;
}

std::uint32_t NeighborGrid::FindCell(std::int32_t cx, std::int32_t cz) const {
  for (std::uint32_t s = Slot(cx, cz);; s = (s + 1) & mask_) {
    if (slotCell_[s] == kNone) return kNone;
    if (slotX_[s] == cx && slotZ_[s] == cz) return slotCell_[s];
  }
}

void NeighborGrid::Build(const engine::Vec3* positions, std::size_t count, float radius) {
  positions_ = positions;
  radius_ = radius;
  radiusSqLow_ = radius * radius * (1.0f - 1e-4f);
  radiusSqHigh_ = radius * radius * (1.0f + 1e-4f);
  // Cells a little wider than the radius: a neighbour at exactly the radius can then never
  // fall two cells away through rounding of the cell coordinate.
  inverseCell_ = 1.0f / (radius * 1.001f);

  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, count * 2));
  mask_ = static_cast<std::uint32_t>(slots - 1);
  slotX_.resize(slots);
  slotZ_.resize(slots);
  slotCell_.assign(slots, kNone);
  cellX_.clear();
  cellZ_.clear();
  cellCount_.clear();
  memberCell_.resize(count);

  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t cx = CellOf(positions[i].x), cz = CellOf(positions[i].z);
    std::uint32_t s = Slot(cx, cz);
    while (slotCell_[s] != kNone && (slotX_[s] != cx || slotZ_[s] != cz)) s = (s + 1) & mask_;
    if (slotCell_[s] == kNone) {
      slotX_[s] = cx;
      slotZ_[s] = cz;
      slotCell_[s] = static_cast<std::uint32_t>(cellX_.size());
      cellX_.push_back(cx);
      cellZ_.push_back(cz);
      cellCount_.push_back(0);
    }
    memberCell_[i] = slotCell_[s];
    ++cellCount_[slotCell_[s]];
  }

  // Counting sort by cell; ascending index order survives within each cell.
  const std::size_t cells = cellX_.size();
  cellStart_.resize(cells);
  std::uint32_t run = 0;
  for (std::size_t c = 0; c < cells; ++c) {
    cellStart_[c] = run;
    run += cellCount_[c];
  }
  sortedIndex_.resize(count);
  sortedPosition_.resize(count);
  sortedCell_.resize(count);
  std::vector<std::uint32_t>& fill = cellNeighbors_;  // borrowed as the write cursor below
  fill.assign(cellStart_.begin(), cellStart_.end());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = memberCell_[i];
    const std::uint32_t at = fill[c]++;
    sortedIndex_[at] = static_cast<std::uint32_t>(i);
    sortedPosition_[at] = positions[i];
    sortedCell_[at] = c;
  }

  cellNeighbors_.resize(cells * 9);
  for (std::size_t c = 0; c < cells; ++c) {
    int n = 0;
    for (std::int32_t dz = -1; dz <= 1; ++dz) {
      for (std::int32_t dx = -1; dx <= 1; ++dx) cellNeighbors_[c * 9 + n++] = FindCell(cellX_[c] + dx, cellZ_[c] + dz);
    }
  }
}
