#pragma once
#include <cstdint>

#include "engine/math/math.h"

namespace engine {

struct TextureHandle {
  std::uint32_t id = 0;
  int width = 0, height = 0;
};

// A vertex of a screen-space overlay triangle.
struct Vertex2D {
  Vec2 pos;  // pixels, origin bottom-left, y up
  Vec2 uv;
  Vec4 color;
};

struct FrameStats {
  int drawCalls =
      0;  // every draw of the frame (sky, batches, shadows, lines, particles, text, overlay)
  int instances = 0;  // mesh instances drawn by the instanced batches
  int triangles = 0;
  int batches = 0;  // instanced mesh draws (one per mesh and material seen)
  int overlayTriangles = 0;
  // Wall time of the render step: building the frame, drawing, presenting.
  double renderSeconds = 0.0;
  int imagePasses = 0;  // the camera's image effects: copies and compute dispatches
};

}  // namespace engine
