/*
 * Turns a drag into a knob position and a move event for the hub. Awake measures the knob and
 * background once, a press fixes the origin, and each drag is measured from that origin.
 */
#include "game/menus/legacy/virtual_joystick_controller.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/legacy/vl_player_events.h"

void VirtualJoystickController::Awake() {
  knobRT = knob ? knob->GetComponent<engine::RectTransform>() : nullptr;
  knobRadius = knobRT ? knobRT->rect().width * 0.5f : 0.0f;
  auto* own = gameObject().GetComponent<engine::RectTransform>();
  bgRadius = own ? own->rect().width * 0.5f : 0.0f;
  // A background 200 wide and a knob 80 wide give 100 - 40 = 60.
  maxKnobExtension = bgRadius - knobRadius;
}

void VirtualJoystickController::OnPointerDown(engine::PointerEventData& event) {
  inputStartPos = event.position;
  inputStartTime = engine::Time::unscaledTime();
  VLPlayerEvents::OnPlayerMoveStart.Invoke();
}

void VirtualJoystickController::OnDrag(engine::PointerEventData& event) {
  // A background without width has no reach: the stick reads as centred.
  const engine::Vec2 d =
      bgRadius > 0.0f ? (event.position - inputStartPos) / bgRadius : engine::Vec2(0.0f);
  inputStartTime = engine::Time::unscaledTime();
  if (knobRT) {
    const float m = maxKnobExtension;
    // With a reach of 60, d.x = 1.5 gives 90 and is held at 60. std::abs keeps the bounds in order
    // when the knob is wider than the background.
    knobRT->transform().setLocalPosition({std::clamp(m * d.x, -std::abs(m), std::abs(m)),
                                          std::clamp(m * d.y, -std::abs(m), std::abs(m)), 0.0f});
  }
  // The event carries the unclamped offset, so 1.5 goes out as 1.5 times the sensitivity.
  VLPlayerEvents::OnPlayerMove.Invoke({d.x * xSensitivity, d.y * ySensitivity});
}

void VirtualJoystickController::OnPointerUp(engine::PointerEventData& event) {
  inputEndPos = event.position;
  inputEndTime = engine::Time::unscaledTime();
  VLPlayerEvents::OnPlayerMoveEnd.Invoke();
  if (knobRT) knobRT->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
}
