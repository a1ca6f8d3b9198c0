/*
 * Turns the two button clicks into bus events and menu changes; Start attaches the listeners, and
 * neither handler touches the session directly.
 */
#include "game/menus/screens/pause_menu.h"

#include "engine/core/callback.h"
#include "engine/ui/button.h"
#include "game/menus/i_menu_manager.h"
#include "game/menus/screens/main_menu.h"
#include "game/services/core/event_payload.h"
#include "game/services/core/mini_bus.h"

void PauseMenu::Start() {
  if (resumeButton) {
    resumeButton->onClick.AddListener(engine::Action(this, &PauseMenu::OnResumeButton));
  }
  if (homeButton) homeButton->onClick.AddListener(engine::Action(this, &PauseMenu::OnHomeButton));
}

void PauseMenu::OnResumeButton() {
  EventPayload payload;
  payload.Set("pause", false);
  MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK, payload);
  if (IMenuManager* manager = menuManager()) manager->Close<PauseMenu>();
}

void PauseMenu::OnHomeButton() {
  if (IMenuManager* manager = menuManager()) {
    manager->Close<PauseMenu>();
    manager->Present<MainMenu>();
  }
  // Published after both menu calls and outside the null check, so subscribers hear of the click
  // even when there is no menu manager.
  MiniBus::PublishGameEvent(GameEvent::HOME_BUTTON_CLICK);
}
