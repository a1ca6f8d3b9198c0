/*
 * Casts one ray straight down per grid cell and remembers the answer. The other queries all go
 * through GroundTop, so they share its cache and repeat no cast for a cell already seen.
 */
#include "game/debug/autoplay/course_probe.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "game/session/movement/swing_kinematics.h"

namespace {
constexpr float kCastHeight = 1000.0f;
constexpr float kCastLength = 2000.0f;
}  // namespace

CourseProbe::CourseProbe() : groundMask_(engine::Layers::GetMask({"Ground"})) {}

std::optional<float> CourseProbe::GroundTop(float x, float z) {
  // Across, cells are centred on whole steps; along the course they are floored and sampled
  // mid-cell, so z = -0.2 gives iz = -1 and a ray at z = -0.25.
  const auto ix = static_cast<std::int64_t>(std::lround(x / kStepX));
  const auto iz = static_cast<std::int64_t>(std::floor(z / kStepZ));
  // Narrowing iz to 32 bits keeps a negative index from spilling its sign into the half that holds
  // ix.
  const std::uint64_t key = (static_cast<std::uint64_t>(ix) << 32) ^ static_cast<std::uint32_t>(iz);
  if (auto it = tops_.find(key); it != tops_.end()) return it->second;

  std::optional<float> top;
  engine::RaycastHit hit;
  const engine::Vec3 origin(static_cast<float>(ix) * kStepX, kCastHeight,
                            (static_cast<float>(iz) + 0.5f) * kStepZ);
  if (engine::Physics::Raycast(origin, -engine::axis::kUp, kCastLength, groundMask_, hit)) {
    top = hit.point.y;
  }
  // Misses are stored too, so a gap is not cast again.
  tops_.emplace(key, top);
  return top;
}

std::optional<float> CourseProbe::GroundUnder(engine::Vec3 p) {
  namespace kin = swing_kinematics;
  const std::optional<float> top = GroundTop(p.x, p.z);
  const float origin = p.y + kin::kGroundRayLift;
  // Only the topmost surface is known: with p.y = 5 the ray starts at 7, and a top at 8 gives no
  // ground even if a lower floor exists.
  if (!top || *top > origin || *top < origin - kin::kGroundRayLength) return std::nullopt;
  return top;
}

float CourseProbe::GapAhead(float x, float z, float limit) {
  for (float d = 0.0f; d < limit; d += kStepZ) {
    if (!GroundTop(x, z + d)) return d;
  }
  return limit;
}

CourseProbe::Span CourseProbe::SpanAt(float x, float z, float reach) {
  Span span{z, z};
  if (!GroundTop(x, z)) return span;
  while (span.end - z < reach && GroundTop(x, span.end + kStepZ)) span.end += kStepZ;
  while (z - span.start < reach && GroundTop(x, span.start - kStepZ)) span.start -= kStepZ;
  return span;
}
