/*
 * Makes the older frame's components known to the registry under their class names, so this must
 * run before they are looked up there.
 */
#include "game/menus/legacy/register_legacy_components.h"

#include "engine/core/component_registry.h"
#include "game/menus/legacy/game_manager.h"
#include "game/menus/legacy/input_manager.h"
#include "game/menus/legacy/player_progression.h"
#include "game/menus/legacy/start_game.h"
#include "game/menus/legacy/virtual_joystick_controller.h"

void RegisterLegacyComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<GameManager>("GameManager");
  registry.Register<PlayerProgression>("PlayerProgression");
  registry.Register<InputManager>("InputManager");
  registry.Register<StartGame>("StartGame");
  // Only the knob and the sensitivities are exposed; the radii and the knob's reach are worked out
  // in the joystick's Awake.
  registry.Register<VirtualJoystickController>("VirtualJoystickController")
      .Ref("knob", &VirtualJoystickController::knob)
      .Field("xSensitivity", &VirtualJoystickController::xSensitivity)
      .Field("ySensitivity", &VirtualJoystickController::ySensitivity);
}
