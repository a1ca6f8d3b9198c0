#pragma once
#include "game/menus/menu.h"
#include "game/services/core/event_payload.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The start screen: level caption, soft-currency amount and the start button. Its caption
// follows UPDATE_LEVEL also while hidden, and any switch of the session to PLAY brings up
// the in-game menu.
class MainMenu : public Menu {
 public:
  // Editor-set.
  engine::Text* levelText = nullptr;
  engine::Button* startButton = nullptr;
  engine::Text* currencyText = nullptr;

  ~MainMenu() override;

  void OnInit(IMenuManager* menuManager) override;
  void OnBeforeAppear() override;
  void OnLevel(const EventPayload* obj);
  void OnStateChanged(const EventPayload* obj);
  // The start button: shows the in-game menu, then starts play.
  void OnStart();

  void OnDestroy() override;
  const char* typeName() const override { return "MainMenu"; }

 private:
  void Unsubscribe();
  bool subscribed_ = false;
};
