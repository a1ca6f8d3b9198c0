#pragma once
#include <string>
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
// Around them: why a level was lost, the coins a win paid (counted up), NEXT after a win and
// RETRY after a loss (both end the level as continue does and start the next play at once),
// and HOME (continue, back to the main menu).
class EndGameMenu : public Menu {
 public:
  // Editor-set.
  engine::Text* gameOverText = nullptr;
  engine::Button* continueButton = nullptr;
  // Placed for layouts that show them; nothing here fills them.
  engine::Text* rankText = nullptr;
  std::vector<RankingObject*> ranking;
  engine::Text* currencyText = nullptr;
  // Editor-set, each optional.
  engine::Text* reasonText = nullptr;
  engine::Text* coinsText = nullptr;  // the coins of a win, "+N"; its object shows on a win
  engine::Text* prizeText = nullptr;  // what the end board and the crowd paid of them
  engine::Button* nextButton = nullptr;
  engine::Button* retryButton = nullptr;
  engine::Button* homeButton = nullptr;
  float countUpSeconds = 0.9f;
  // With tintResult the caption takes the colour of the outcome.
  bool tintResult = false;
  engine::Vec4 winColor{1.0f, 0.84f, 0.0f, 1.0f};
  engine::Vec4 loseColor{1.0f, 0.3f, 0.3f, 1.0f};

  GameData* gameData = nullptr;

  void OnInit(IMenuManager* menuManager) override;
  void OnBeforeAppear() override;
  // Ends the level once; later taps change nothing.
  void OnContinue();
  // Continue, then press start on the main menu once the next session is built.
  void OnNext();
  void OnRetry();
  void OnHome();

  // The coin caption at `shown` of a count-up.
  static std::string CoinCaption(int shown);

  const char* typeName() const override { return "EndGameMenu"; }

 private:
  void ContinueAndStart();
  void ShowCoins(int coins);
};
