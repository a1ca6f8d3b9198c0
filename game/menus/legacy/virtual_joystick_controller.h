#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class RectTransform;
}

// An on-screen stick: the knob follows the drag from where the finger touched down, each
// axis clamped to the background's reach, and goes back to the centre on release.
class VirtualJoystickController : public engine::Component,
                                  public engine::IPointerDownHandler,
                                  public engine::IDragHandler,
                                  public engine::IPointerUpHandler {
 public:
  engine::GameObject* knob = nullptr;
  engine::RectTransform* knobRT = nullptr;
  float xSensitivity = 1.0f;
  float ySensitivity = 1.0f;
  float bgRadius = 0.0f;
  float knobRadius = 0.0f;
  float maxKnobExtension = 0.0f;
  engine::Vec2 inputStartPos{0.0f};
  engine::Vec2 inputEndPos{0.0f};
  float inputStartTime = 0.0f;
  float inputEndTime = 0.0f;
  engine::Vec3 newPos{0.0f};

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
};
