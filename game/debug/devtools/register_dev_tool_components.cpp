/*
 * Exposes the screenshot component's size lists to the registry and adds the game's debug options,
 * which fall back to Main's data as no provider is passed.
 */
#include "game/debug/devtools/register_dev_tool_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/devtools/game_debug_options.h"
#include "game/debug/devtools/hi_res_screen_shot.h"

void RegisterDevToolComponents() {
  engine::ComponentRegistry::Get()
      .Register<HiResScreenShot>("HiResScreenShot")
      .Field("resWidth", &HiResScreenShot::resWidth)
      .Field("resHeight", &HiResScreenShot::resHeight);
  GameDebugOptions::Register();
}
