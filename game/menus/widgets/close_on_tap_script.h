#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class RectTransform;
}

// Closes the settings panel (and brings the buttons panel back) when a tap or click ends
// outside the panel's rectangle.
class CloseOnTapScript : public engine::Component {
 public:
  engine::GameObject* SettingsPanel = nullptr;
  engine::GameObject* buttonsPanel = nullptr;

  void Start() override;
  void Update() override;

 private:
  void Released(engine::Vec2 screenPosition);
  engine::RectTransform* _settingsRectTransform = nullptr;
  bool _mouseClicked = false;
};
