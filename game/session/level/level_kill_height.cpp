/*
 * Converts the stored height through the level root's transform, so moving or scaling the root
 * counts.
 */
#include "game/session/level/level_kill_height.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

float LevelKillHeight::WorldKillHeight() const {
  return transform().TransformPoint(engine::Vec3(0.0f, killHeight, 0.0f)).y;
}

float LevelKillHeight::WorldKillHeightOf(const engine::GameObject& levelRoot) {
  if (const auto* kill = levelRoot.GetComponent<LevelKillHeight>()) return kill->WorldKillHeight();
  // A root at y 10 gives -15.
  return levelRoot.transform().position().y - kDefaultDrop;
}
