#pragma once
#include "engine/core/component.h"

// The desktop's Esc and the phone's back key: pause a level in play, or resume it when it is
// paused, exactly as the pause and resume buttons do.
class BackKeyPause : public engine::Component {
 public:
  void Update() override;
  const char* typeName() const override { return "BackKeyPause"; }
};
