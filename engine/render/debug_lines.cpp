/*
 * Gathers lines from all callers in one function-local static list, created on first use; lines()
 * returns that list itself, so Clear also empties what earlier callers still reference.
 */
#include "engine/render/debug_lines.h"

namespace engine {
namespace {

std::vector<DebugLines::Line>& Pending() {
  static std::vector<DebugLines::Line> lines;
  return lines;
}

}  // namespace

void DebugLines::DrawLine(Vec3 from, Vec3 to, Vec4 color) {
  Pending().push_back({from, to, color});
}

void DebugLines::DrawRay(Vec3 origin, Vec3 direction, Vec4 color) {
  DrawLine(origin, origin + direction, color);
}

const std::vector<DebugLines::Line>& DebugLines::lines() {
  return Pending();
}

void DebugLines::Clear() {
  Pending().clear();
}

}  // namespace engine
