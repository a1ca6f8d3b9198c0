/*
 * Fills the end-of-level screen from the session's result and turns its buttons into session
 * changes. OnBeforeAppear reads the session afresh on every show, so the result must be stored
 * there before the menu is presented. All four buttons end up in OnContinue, which moves the
 * session to END; next and retry also schedule a press of start for the session that follows.
 */
#include "game/menus/screens/end_game_menu.h"

#include <cmath>

#include "engine/core/callback.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screens/main_menu.h"
#include "game/menus/screens/menu_game_data.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/session/data/game_data.h"
#include "game/session/finish/level_end.h"
#include "game/session/session_state_controller.h"

void EndGameMenu::OnInit(IMenuManager* menuManager) {
  Menu::OnInit(menuManager);
  gameData = MenuGameData();
  if (continueButton) {
    continueButton->onClick.AddListener(engine::Action(this, &EndGameMenu::OnContinue));
  }
  if (nextButton) nextButton->onClick.AddListener(engine::Action(this, &EndGameMenu::OnNext));
  if (retryButton) retryButton->onClick.AddListener(engine::Action(this, &EndGameMenu::OnRetry));
  if (homeButton) homeButton->onClick.AddListener(engine::Action(this, &EndGameMenu::OnHome));
}

void EndGameMenu::OnBeforeAppear() {
  Menu::OnBeforeAppear();
  if (!gameData) gameData = MenuGameData();
  SessionData* session = gameData ? gameData->sessionData() : nullptr;
  // Without a session the screen shows a loss, with no coins and no prize.
  const bool won = session && session->isLevelCompleted;
  if (gameOverText) {
    gameOverText->text = won ? "You Win!" : "You Lost!";
    if (tintResult) gameOverText->color = won ? winColor : loseColor;
  }
  const std::string reason = session ? session->endReason : std::string();
  if (reasonText) {
    reasonText->text = LevelEnd::Caption(reason);
    reasonText->gameObject().SetActive(!won);
  }
  // The buttons' groups carry their looks: show and hide those.
  auto show = [](engine::Button* button, bool on) {
    if (!button) return;
    engine::Transform* group = button->transform().parent();
    (group ? group->gameObject() : button->gameObject()).SetActive(on);
  };
  // The parent is what gets switched, so the two buttons need separate parents: under a shared one
  // the second call would decide for both, and a win would hide NEXT as well.
  show(nextButton, won);
  show(retryButton, !won);
  // -1 means no coin line at all, while a win that paid 0 still shows "+0".
  ShowCoins(won && session ? session->coinsEarned : -1);
  if (prizeText) {
    prizeText->text =
        won && session ? LevelEnd::PrizeCaption(session->boardPrize, session->coinsEarned) : "";
    prizeText->gameObject().SetActive(!prizeText->text.empty());
  }
}

std::string EndGameMenu::CoinCaption(int shown) {
  return "+" + std::to_string(shown);
}

void EndGameMenu::ShowCoins(int coins) {
  // Comes before the early returns, so a count still running from an earlier show stops even when
  // this one has no coins. It ends every tween owned by this menu, so a new tween with the same
  // owner would stop here too.
  engine::Tween::KillOwner(*this);
  if (!coinsText) return;
  coinsText->gameObject().SetActive(coins >= 0);
  if (coins < 0) return;
  coinsText->text = CoinCaption(0);
  // The tween holds a handle because the text may be destroyed while the count runs.
  engine::Ref<engine::Text> text = coinsText;
  // For 50 coins the caption stays at "+0" for 0.25 seconds, then climbs to "+50" over
  // countUpSeconds, quickly at first and slower near the end. Rounding to the nearest turns 49.6
  // into 50.
  engine::Tween::Value(0.0f, static_cast<float>(coins), countUpSeconds,
                       [text](float v) {
                         if (text) text->text = CoinCaption(static_cast<int>(std::lround(v)));
                       })
      .SetDelay(0.25f)
      .SetEase(engine::Ease::OutCubic)
      .SetUnscaled()
      .SetOwner(*this);
}

void EndGameMenu::OnNext() {
  ContinueAndStart();
}

// Same path as OnNext: which level is played next is not decided here.
void EndGameMenu::OnRetry() {
  ContinueAndStart();
}

void EndGameMenu::OnHome() {
  OnContinue();
}

void EndGameMenu::ContinueAndStart() {
  if (!gameData) gameData = MenuGameData();
  SessionData* session = gameData ? gameData->sessionData() : nullptr;
  // A session already at END means an earlier tap was taken; returning here keeps a double tap
  // from scheduling two starts.
  if (!session || session->state() == SessionState::END) return;
  OnContinue();
  // One frame after the session ends builds the next one and shows the main menu.
  GameData* data = gameData;
  ServiceLocator::GetService<Mono>().DelayedCallByFrame(
      SessionStateController::kFramesBetweenSessions + 1.0f, [data] {
        SessionData* next = data ? data->sessionData() : nullptr;
        MenuManager* menus = MenuManager::Instance();
        // Only a session still waiting in START is started; otherwise the call does nothing.
        if (!next || next->state() != SessionState::START || !menus) return;
        // The search includes inactive objects, so the main menu is found whether or not it is
        // showing.
        for (IMenu* menu : menus->GetAllMenus()) {
          if (auto* main = dynamic_cast<MainMenu*>(menu)) {
            main->OnStart();
            return;
          }
        }
      });
}

void EndGameMenu::OnContinue() {
  if (!gameData) gameData = MenuGameData();
  SessionData* session = gameData ? gameData->sessionData() : nullptr;
  if (!session) {
    Dbg::LogWarning(this, "continue pressed without a running session");
    return;
  }
  if (session->state() != SessionState::END) session->setState(SessionState::END);
}
