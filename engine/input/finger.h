#pragma once
#include <cstdint>

#include "engine/math/math.h"

namespace engine {

enum class FingerPhase { Down, Update, Up };

// A finger (or the mouse's left button) on the screen. Positions are pixels with the origin at
// the bottom-left corner and y up.
struct Finger {
  int index = 0;
  Vec2 screenPosition{0.0f};
  Vec2 startScreenPosition{0.0f};  // where it touched down
  Vec2 lastScreenPosition{0.0f};   // at the previous Update (the down position before the first)
  bool isMouse = false;
  std::int64_t downFrame = 0;

  Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A raw touch as seen this frame (fingers only, not the mouse), for code that polls touches
// instead of listening to finger events.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
