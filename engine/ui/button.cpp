/*
 * Turns pointer events into click callbacks and a tint on the target graphic. The handlers record
 * whether the pointer is down and inside, and the shown state is worked out from these flags and
 * from interactability whenever the tint is applied. LateUpdate applies it again, which picks up
 * changes to the colours or to interactability that came without a pointer event.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && GroupState::For(gameObject()).interactable;
}

Button::SelectionState Button::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A held button shows Pressed only while the pointer is inside; dragging off and back on
  // restores it without a new press.
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  // A press counts as inside even if no enter event came first.
  pointerInside_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  // Cleared even when not interactable, so a button disabled while held does not stay pressed.
  pointerDown_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  anyClick.Invoke(*this);
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyTint();
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::LateUpdate() {
  ApplyTint();
}

void Button::OnDisable() {
  // Without this reset, a button disabled under the pointer would come back highlighted or
  // pressed.
  pointerDown_ = pointerInside_ = false;
  if (Graphic* g = LiveTarget()) g->setTransitionTint(Vec4(1.0f));
}

Graphic* Button::LiveTarget() {
  // A newly assigned graphic is tracked from here on; once the tracked one is gone, targetGraphic
  // is cleared too, so the stale pointer is not used.
  if (targetGraphic != trackedTarget_.address()) trackedTarget_ = targetGraphic;
  if (!trackedTarget_) targetGraphic = nullptr;
  return trackedTarget_.get();
}

void Button::ApplyTint() {
  Graphic* target = LiveTarget();
  if (!target) return;
  Vec4 tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      tint = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
  }
  // A channel of 0.8 with a multiplier of 2 is capped at 1.
  target->setTransitionTint(glm::clamp(tint * colors.colorMultiplier, Vec4(0.0f), Vec4(1.0f)));
}

}  // namespace engine
