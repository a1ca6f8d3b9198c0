#pragma once
#include <vector>

#include "engine/math/math.h"

namespace engine {

// Lines drawn for one frame only, for looking at what code computes (rays, probes). Anything
// may add them during a frame; the next render draws them over the scene's lines, about two
// pixels wide, and then drops them.
class DebugLines {
 public:
  struct Line {
    Vec3 from;
    Vec3 to;
    Vec4 color;
  };

  static void DrawLine(Vec3 from, Vec3 to, Vec4 color);
  // From `origin` to `origin + direction` (the direction's length is the line's length).
  static void DrawRay(Vec3 origin, Vec3 direction, Vec4 color);

  // The lines added since the last render.
  static const std::vector<Line>& lines();
  // Drops this frame's lines; the renderer calls it after each frame.
  static void Clear();
};

}  // namespace engine
