/*
 * Holds a line's points and keeps the line in the live list while it is enabled. Each method that
 * changes the points sets collapsed_ back to -1, and collapsed() then compares them again on its
 * next call; a new method that edits positions_ must do the same.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

// Covers a line destroyed while still listed; after OnDisable the slot is -1 and Remove does
// nothing.
LineRenderer::~LineRenderer() {
  LiveList<LineRenderer>::Remove(liveSlot_);
}
void LineRenderer::OnEnable() {
  LiveList<LineRenderer>::Add(this, liveSlot_);
}
void LineRenderer::OnDisable() {
  LiveList<LineRenderer>::Remove(liveSlot_);
}

void LineRenderer::setPositionCount(int count) {
  if (count < 0) {
    Log::Error("LineRenderer on '" + gameObject().name() + "': negative position count " +
               std::to_string(count));
    count = 0;
  }
  positions_.resize(static_cast<std::size_t>(count), Vec3(0.0f));
  collapsed_ = -1;
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on '" + gameObject().name() + "': SetPosition index " +
               std::to_string(index) + " outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
  collapsed_ = -1;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0.0f);
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) {
  positions_ = positions;
  collapsed_ = -1;
}

bool LineRenderer::collapsed() const {
  if (collapsed_ < 0) {
    // With no points the lambda never runs, so front() is not touched and the line counts as
    // collapsed, as does a single point.
    collapsed_ = std::all_of(positions_.begin(), positions_.end(),
                             [&](const Vec3& p) { return p == positions_.front(); });
  }
  return collapsed_ > 0;
}

Vec3 LineRenderer::WorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace engine
