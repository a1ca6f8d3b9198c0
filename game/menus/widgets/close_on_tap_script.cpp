/*
 * Deactivates its own object when a touch or mouse press ends outside the settings rectangle, and
 * brings the buttons panel back. Update feeds both kinds of input into Released.
 */
#include "game/menus/widgets/close_on_tap_script.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

void CloseOnTapScript::Start() {
  _settingsRectTransform =
      SettingsPanel ? SettingsPanel->GetComponent<engine::RectTransform>() : nullptr;
}

void CloseOnTapScript::Released(engine::Vec2 screenPosition) {
  // Without a rectangle every release counts as outside.
  if (_settingsRectTransform && _settingsRectTransform->ContainsScreenPoint(screenPosition)) {
    engine::Log::Info("inside settings");
    return;
  }
  gameObject().SetActive(false);
  if (buttonsPanel) buttonsPanel->SetActive(true);
}

void CloseOnTapScript::Update() {
  if (engine::Input::touchCount() > 0) {
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Ended) {
      Released(touch.position);
      // A touch that closed the object must not go on to the mouse check and call Released again.
      if (!isActiveAndEnabled()) return;
    }
  }
  if (engine::Input::GetMouseButtonDown(0)) _mouseClicked = true;
  // A release counts only if its press was seen here.
  if (engine::Input::GetMouseButtonUp(0) && _mouseClicked) {
    _mouseClicked = false;
    Released(engine::Input::mousePosition());
  }
}
