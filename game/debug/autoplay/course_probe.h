#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/math/math.h"

// The bot's view of the ground: the top of the "Ground" layer under a point, found by ray
// casts and remembered for the session (the ground does not move), on a grid of half a unit
// along the course and one unit across it.
class CourseProbe {
 public:
  static constexpr float kStepZ = 0.5f;
  static constexpr float kStepX = 1.0f;

  CourseProbe();

  // Forget the ground of the previous session.
  void Reset() { tops_.clear(); }

  // The highest ground surface at (x, z).
  std::optional<float> GroundTop(float x, float z);
  // The ground the movement's ray finds under `p`: it starts 2 above and ignores ground whose
  // top lies higher than that.
  std::optional<float> GroundUnder(engine::Vec3 p);
  // How far ahead along +z the ground under x runs out (`limit` when it does not within it).
  float GapAhead(float x, float z, float limit);

  struct Span {
    float start = 0.0f;
    float end = 0.0f;
  };
  // The stretch of unbroken ground through (x, z), looked for at most `reach` either way.
  Span SpanAt(float x, float z, float reach);

 private:
  std::uint32_t groundMask_ = 0;
  std::unordered_map<std::uint64_t, std::optional<float>> tops_;
};
