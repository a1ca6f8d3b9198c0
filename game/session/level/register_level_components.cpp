/*
 * Makes the level components known to the engine's registry by name, pairing each listed field
 * name with the member that receives its value.
 */
#include "game/session/level/register_level_components.h"

#include "engine/core/component_registry.h"
#include "game/session/level/global_references.h"
#include "game/session/level/level_element_spot.h"
#include "game/session/level/level_kill_height.h"

void RegisterLevelComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  // The strings are independent of the C++ identifiers: renaming a member leaves its registered
  // name as it was, and content that uses a name needs that string kept.
  registry.Register<GlobalReferences>("GlobalReferences")
      .Field("waveCounter", &GlobalReferences::waveCounter)
      .Field("wavesIsMoving", &GlobalReferences::wavesIsMoving)
      .Field("waveTimers", &GlobalReferences::waveTimers)
      .Field("collisionVectors", &GlobalReferences::collisionVectors)
      .Field("collisionWaveOffsets", &GlobalReferences::collisionWaveOffsets);
  registry.Register<LevelElementSpot>("LevelElementSpot").Field("key", &LevelElementSpot::key);
  registry.Register<LevelKillHeight>("LevelKillHeight")
      .Field("killHeight", &LevelKillHeight::killHeight);
}
