#pragma once
#include <vector>

#include "engine/math/math.h"
#include "game/menus/menu.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class GameData;
class RankingObject;

// The end-of-level screen: the result caption and the continue button that ends the level.
class EndGameMenu : public Menu {
 public:
  // Editor-set.
  engine::Text* gameOverText = nullptr;
  engine::Button* continueButton = nullptr;
  // Placed for layouts that show them; nothing here fills them.
  engine::Text* rankText = nullptr;
  std::vector<RankingObject*> ranking;
  engine::Text* currencyText = nullptr;
  // With tintResult the caption takes the colour of the outcome.
  bool tintResult = false;
  engine::Vec4 winColor{1.0f, 0.84f, 0.0f, 1.0f};
  engine::Vec4 loseColor{1.0f, 0.3f, 0.3f, 1.0f};

  GameData* gameData = nullptr;

  void OnInit(IMenuManager* menuManager) override;
  void OnBeforeAppear() override;
  // Ends the level once; later taps change nothing.
  void OnContinue();

  const char* typeName() const override { return "EndGameMenu"; }
};
