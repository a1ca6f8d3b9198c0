/*
 * Shows a level and then its rings, entering each ring in the session's list on the way.
 */
#include "game/views/level_view_controller.h"

#include <vector>

#include "engine/core/game_object.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/session/rings/multiplier_view_controller.h"

void LevelViewController::Link() {
  ViewController::Link();
}

void LevelViewController::Reset() {
  ViewController::Reset();
}

void LevelViewController::Show() {
  ViewController::Show();
  if (!multipliersParent) return;
  SessionData* session = nullptr;
  if (Main* main = Main::Instance()) session = main->GetGameData().sessionData();
  const std::vector<MultiplierViewController*> rings =
      multipliersParent->gameObject().GetComponentsInChildren<MultiplierViewController>(false);
  for (MultiplierViewController* ring : rings) {
    // With no running game there is no session; the rings are still shown, only not recorded.
    if (session) session->multipliers.push_back(ring);
    ring->Show();
  }
}
