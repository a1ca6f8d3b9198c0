/*
 * Connects the start screen to the message bus and the session. OnInit subscribes two handlers and
 * hooks up the start button; after that the level caption changes through OnLevel or is read
 * afresh from the player data in OnBeforeAppear. Play can begin here through OnStart or elsewhere,
 * and OnStateChanged covers the second case by presenting the in-game menu.
 */
#include "game/menus/screens/main_menu.h"

#include <string>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/i_menu_manager.h"
#include "game/menus/screens/in_game_menu.h"
#include "game/menus/screens/menu_game_data.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

MainMenu::~MainMenu() {
  Unsubscribe();
}

void MainMenu::OnInit(IMenuManager* menuManager) {
  Menu::OnInit(menuManager);
  // The flag keeps a repeated OnInit from subscribing the handlers twice.
  if (!subscribed_) {
    MiniBus::SubscribeToEvent(GameEvent::UPDATE_LEVEL, GameEventHandler(this, &MainMenu::OnLevel));
    MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED,
                              GameEventHandler(this, &MainMenu::OnStateChanged));
    subscribed_ = true;
  }
  if (startButton) startButton->onClick.AddListener(engine::Action(this, &MainMenu::OnStart));
}

void MainMenu::OnLevel(const EventPayload* obj) {
  const std::int32_t level = PayloadOf(obj).Get<std::int32_t>("level");
  if (levelText) levelText->text = "Level " + std::to_string(level);
}

void MainMenu::OnStateChanged(const EventPayload* obj) {
  if (PayloadOf(obj).Get<SessionState>("state") != SessionState::PLAY) return;
  if (IMenuManager* manager = menuManager()) manager->Present<InGameMenu>();
}

void MainMenu::OnStart() {
  engine::Log::Info("play clicked");
  if (IMenuManager* manager = menuManager()) manager->Present<InGameMenu>();
  GameData* data = MenuGameData();
  // The in-game menu has already been presented at this point; without a session only the state
  // change is skipped.
  if (!data || !data->sessionData()) {
    Dbg::LogWarning(this, "start pressed without a running session");
    return;
  }
  data->sessionData()->setState(SessionState::PLAY);
}

void MainMenu::OnBeforeAppear() {
  Menu::OnBeforeAppear();
  GameData* data = MenuGameData();
  PlayerData* player = data ? data->playerData() : nullptr;
  if (!player) return;
  if (levelText) levelText->text = "Level " + std::to_string(player->level());
  // This class refreshes the currency caption only here, so a change made while the menu shows
  // appears at its next opening.
  if (currencyText) currencyText->text = std::to_string(player->softCurrency());
}

void MainMenu::OnDestroy() {
  Unsubscribe();
}

// Runs from both OnDestroy and the destructor; the cleared flag turns the second call into a
// no-op. The handlers are rebuilt from the same object and method pairs that were subscribed.
void MainMenu::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  MiniBus::UnsubscribeFromEvent(GameEvent::UPDATE_LEVEL,
                                GameEventHandler(this, &MainMenu::OnLevel));
  MiniBus::UnsubscribeFromEvent(GameEvent::STATE_CHANGED,
                                GameEventHandler(this, &MainMenu::OnStateChanged));
}
