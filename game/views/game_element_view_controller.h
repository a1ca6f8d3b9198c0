#pragma once
#include "game/session/data/game_enums.h"
#include "game/views/view_controller.h"

// A view of a game element: what kind it is and whether it is in play (true from Show to
// Reset).
class GameElementViewController : public ViewController {
 public:
  GameElementType gameElementType = GameElementType::PLAYER;  // editor-set on most templates
  bool canMove = false;                                       // editor-set
  bool alive = true;

  void Show() override;
  void Reset() override;

  GameElementType GetRunnerType() const { return gameElementType; }

  const char* typeName() const override { return "GameElementViewController"; }
};
