/*
 * Makes the three feedback components known to the component registry by name, binding each
 * editor-set field's name to its member.
 */
#include "game/session/feedback/register_feedback_components.h"

#include "engine/core/component_registry.h"
#include "game/session/feedback/action_sounds.h"
#include "game/session/feedback/back_key_pause.h"
#include "game/session/feedback/music_duck.h"

void RegisterFeedbackComponents() {
  // The registered name is the string typeName() returns, here and for the other two; a rename has
  // to change both.
  engine::ComponentRegistry::Get()
      .Register<ActionSounds>("ActionSounds")
      .Field("uiVolume", &ActionSounds::uiVolume)
      .Field("ropeVolume", &ActionSounds::ropeVolume)
      .Field("ringVolume", &ActionSounds::ringVolume)
      .Field("lossVolume", &ActionSounds::lossVolume)
      .Field("jingleVolume", &ActionSounds::jingleVolume)
      .Field("lossInterval", &ActionSounds::lossInterval)
      .Field("streakWindow", &ActionSounds::streakWindow);
  engine::ComponentRegistry::Get().Register<BackKeyPause>("BackKeyPause");
  // Only the settings are bound. The current level and the pause flags are run-time state and stay
  // out of the registry.
  engine::ComponentRegistry::Get()
      .Register<MusicDuck>("MusicDuck")
      .Field("parameter", &MusicDuck::parameter)
      .Field("normalDecibels", &MusicDuck::normalDecibels)
      .Field("duckedDecibels", &MusicDuck::duckedDecibels)
      .Field("glideSeconds", &MusicDuck::glideSeconds);
}
