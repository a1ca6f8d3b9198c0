#include "game/session/crowd/neighbor_grid.h"

#include <bit>

void NeighborGrid::Build(const engine::Vec3* positions, std::size_t count, float radius) {
  positions_ = positions;
  radius_ = radius;
  // Cells a little wider than the radius: a neighbour at exactly the radius can then never
  // fall two cells away through rounding of the cell coordinate.
  inverseCell_ = 1.0f / (radius * 1.001f);

  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, count * 2));
  mask_ = static_cast<std::uint32_t>(slots - 1);
  cellX_.resize(slots);
  cellZ_.resize(slots);
  cellHead_.assign(slots, kEmpty);
  next_.resize(count);

  // Inserting from the last index down and prepending keeps every cell's list ascending.
  for (std::size_t k = count; k-- > 0;) {
    const std::int32_t cx = CellOf(positions[k].x), cz = CellOf(positions[k].z);
    std::uint32_t slot = (static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u) & mask_;
    while (cellHead_[slot] != kEmpty && (cellX_[slot] != cx || cellZ_[slot] != cz)) slot = (slot + 1) & mask_;
    if (cellHead_[slot] == kEmpty) {
      cellX_[slot] = cx;
      cellZ_[slot] = cz;
      next_[k] = kEmpty;
    } else {
      next_[k] = cellHead_[slot];
    }
    cellHead_[slot] = static_cast<std::uint32_t>(k);
  }
}
