/*
 * Runs two routines side by side, one carrying the object round a circle and the other pulsing its
 * scale. Both advance in fixed steps of kStep and repeat while _move holds, which OnDestroy
 * clears.
 */
#include "game/menus/widgets/random_button_movement.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kStep = 0.03f;
}

void RandomButtonMovement::Awake() {
  _rect = gameObject().GetComponent<engine::RectTransform>();
}

void RandomButtonMovement::Start() {
  StartAnimation();
}

void RandomButtonMovement::OnDestroy() {
  _move = false;
}

void RandomButtonMovement::StartAnimation() {
  StartRoutine(RandomMoveRoutine());
  StartRoutine(ScaleRoutine());
  engine::Log::Info("start called in randombuttonmovement");
}

engine::Routine RandomButtonMovement::RandomMoveRoutine() {
  constexpr float radius = 5.0f;
  // The starting position is the circle's leftmost point: from x = 0 the centre lies at 5, and x
  // then runs between 0 and 10.
  const engine::Vec3 centre = transform().position() + engine::Vec3(radius, 0.0f, 0.0f);
  engine::Vec3 last = transform().position();
  while (_move) {
    for (float t = 0.0f; t < 1.0f; t += kStep) {
      const float a = 2.0f * std::numbers::pi_v<float> * t;
      last = centre + engine::Vec3(radius * std::cos(a), radius * std::sin(a), 0.0f);
      transform().setPosition(last);
      co_await engine::WaitForSeconds{kStep};
    }
    transform().setPosition(last);
    co_await engine::WaitForSeconds{kStep};
  }
}

engine::Routine RandomButtonMovement::ScaleRoutine() {
  // Without a RectTransform just the pulse is dropped; the circle goes on.
  if (!_rect) {
    co_await engine::NextFrame{};
    co_return;
  }
  const engine::Vec3 low = transform().localScale();
  const engine::Vec3 high = low * 1.1f;
  while (_move) {
    for (float t = 0.0f; t < 0.3f; t += kStep) {
      const float f = t / 0.3f;
      // A triangle wave that climbs from 0 to 0.5 and falls again. As it stops at half, the peak
      // is about 1.05 times the starting scale, not the 1.1 of `high`.
      const float c = f < 0.5f ? f : 1.0f - f;
      transform().setLocalScale(low + (high - low) * c);
      co_await engine::WaitForSeconds{kStep};
    }
    co_await engine::WaitForSeconds{kStep};
  }
  transform().setLocalScale(low);
}
