/*
 * Turns presses, moves and releases into injected events, remembering where the finger is and
 * whether it is down. Moves and releases without a press are ignored, so an Up is sent only after
 * a Down.
 */
#include "game/debug/autoplay/bot_finger.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/ui/ui_system.h"

namespace {

using Type = engine::InputScriptEntry::Type;

void Send(Type type, engine::Vec2 at) {
  engine::InputScriptEntry entry;
  entry.type = type;
  entry.position = at;
  engine::Input::Inject(entry);
}

float Width() {
  return static_cast<float>(std::max(1, engine::Input::screenWidth()));
}
float Height() {
  return static_cast<float>(std::max(1, engine::Input::screenHeight()));
}

}  // namespace

void BotFinger::Press(engine::Vec2 at) {
  const float w = Width();
  const float h = Height();
  at.x = std::clamp(at.x, 1.0f, w - 1.0f);
  // A press on a UI element would go to the UI, not to the game: try a few heights.
  for (const float fraction : {0.3f, 0.45f, 0.6f, 0.2f, 0.75f}) {
    // The first height free of UI wins: 300 on a screen 1000 high, then 450 and so on. If all are
    // covered, the caller's own height stays.
    const engine::Vec2 candidate(at.x, h * fraction);
    if (!engine::UiSystem::Raycast(candidate)) {
      at = candidate;
      break;
    }
  }
  position_ = at;
  down_ = true;
  Send(Type::Down, position_);
}

void BotFinger::MoveBy(float dx) {
  if (!down_) return;
  // The stored position is the clamped one, so the part of a drag beyond the edge is lost, not
  // carried over.
  position_.x = std::clamp(position_.x + dx, 1.0f, Width() - 1.0f);
  Send(Type::Move, position_);
}

void BotFinger::Release() {
  if (!down_) return;
  down_ = false;
  Send(Type::Up, position_);
}
