#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"

// Each time it is enabled, destroys its object after destructAfterTimeInSec seconds of game
// time.
class SelfDestructor : public engine::Component {
 public:
  float destructAfterTimeInSec = 3.0f;

  void Destroy();

  void OnEnable() override;
  const char* typeName() const override { return "SelfDestructor"; }

 private:
  engine::Routine DestroyLater(float seconds);
};
