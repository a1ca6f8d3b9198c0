/*
 * Runs the bolt from Show to Reset with tweens: an endless spin, and three height and position
 * moves in one sequence. The completion of the move to local zero calls Reset, which publishes the
 * boost event and ends the object's tweens before the base class resets the view.
 */
#include "game/views/elements/thunderbolt_view_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/services/core/mini_bus.h"

void ThunderboltViewController::Show() {
  ViewController::Show();
  Animate();
}

void ThunderboltViewController::Animate() {
  engine::Transform& t = transform();
  const float y0 = t.localPosition().y;
  const float m = timeMultiplier;
  engine::Tween::RotateBy(t, engine::Vec3(0.0f, 360.0f, 0.0f), 0.5f, true)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1)
      .SetOwner(gameObject());
  // All three moves start at 0; with timeMultiplier 2 they last 0.4, 0.8 and 1.4 seconds, so the
  // homeward one finishes last.
  engine::Tween::NewSequence()
      .Insert(
          0.0f,
          engine::Tween::LocalMoveY(t, y0 + jumpHeight, m * 0.2f).SetEase(engine::Ease::OutQuad))
      .Insert(0.0f, engine::Tween::LocalMoveY(t, y0 - groundHeight, m * 0.4f)
                        .SetEase(engine::Ease::InOutQuad))
      .Insert(0.0f, engine::Tween::LocalMove(t, engine::Vec3(0.0f), m * 0.7f)
                        .SetEase(engine::Ease::InOutBack)
                        .OnComplete([this] { Reset(); }))
      .SetOwner(gameObject());
}

void ThunderboltViewController::Reset() {
  MiniBus::PublishGameEvent(GameEvent::UPDATE_BOOST);
  // The spin loops without end, so it has to be killed here or it would go on turning the object
  // after the reset.
  engine::Tween::KillOwner(gameObject());
  ViewController::Reset();
}
