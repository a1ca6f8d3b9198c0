#pragma once
#include "engine/math/math.h"

// The bot's one finger on the screen, driven through the input module's injected events:
// at most one event per frame, positions kept on the screen.
class BotFinger {
 public:
  bool down() const { return down_; }
  engine::Vec2 position() const { return position_; }

  // Touches down at `at` (moved to a spot that no UI element would claim).
  void Press(engine::Vec2 at);
  // Moves across by `dx` pixels, staying on the screen.
  void MoveBy(float dx);
  void Release();

 private:
  bool down_ = false;
  engine::Vec2 position_{0.0f};
};
