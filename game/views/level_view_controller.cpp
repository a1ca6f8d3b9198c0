#include "game/views/level_view_controller.h"

#include <vector>

#include "engine/core/game_object.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/game_element_view_controller.h"

void LevelViewController::Link() {
  ViewController::Link();
}

void LevelViewController::Reset() {
  ViewController::Reset();
}

void LevelViewController::Show() {
  ViewController::Show();
  if (!multipliersParent || !ringCast) return;
  SessionData* session = nullptr;
  if (Main* main = Main::Instance()) session = main->GetGameData().sessionData();
  const std::vector<GameElementViewController*> elements =
      multipliersParent->gameObject().GetComponentsInChildren<GameElementViewController>(false);
  for (GameElementViewController* element : elements) {
    MultiplierViewController* ring = ringCast(element);
    if (!ring) continue;
    if (session) session->multipliers.push_back(ring);
    element->Show();
  }
}
