#pragma once
#include "engine/core/component.h"

// Notes the end board piece the running session's player lands on (LevelEnd::NoteBoardPiece)
// from outside the session's controllers, whose order of work it leaves untouched.
class BoardPrizeWatch : public engine::Component {
 public:
  void Update() override;
  const char* typeName() const override { return "BoardPrizeWatch"; }
};
