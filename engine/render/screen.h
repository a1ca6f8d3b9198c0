#pragma once

namespace engine {

// Size in pixels of what the renderer draws into: the window, or the offscreen surface.
class Screen {
 public:
  static int width();
  static int height();
  // Set by the renderer when its surface is created or resized.
  static void SetSize(int width, int height);
};

}  // namespace engine
