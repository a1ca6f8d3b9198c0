#pragma once
#include "engine/core/component.h"

// On a button of a screen: a click opens the settings panel over it.
class SettingsButtonLauncher : public engine::Component {
 public:
  void OnClick();
  void Start() override;
  const char* typeName() const override { return "SettingsButtonLauncher"; }
};
