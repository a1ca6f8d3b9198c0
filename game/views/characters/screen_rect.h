#pragma once
#include "engine/math/math.h"

namespace engine {
class Camera;
class WorldText;
}  // namespace engine

// A rectangle on the screen, in pixels; empty when nothing of it is in front of the camera.
struct ScreenRect {
  engine::Vec2 min{0.0f};
  engine::Vec2 max{0.0f};
  bool empty = true;

  // Whether the two rectangles, each grown by `margin` pixels on every side, overlap.
  bool Overlaps(const ScreenRect& other, float margin) const;
};

// Where `text`'s glyph quads are drawn on `camera`'s screen, laid out as the renderer lays
// them out (turned to the camera or in the label's own plane).
ScreenRect ProjectedRect(engine::WorldText& text, const engine::Camera& camera);
