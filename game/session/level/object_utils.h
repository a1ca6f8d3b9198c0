#pragma once
#include <cstdint>
#include <string>

#include "engine/math/math.h"

namespace engine {
class GameObject;
}

// The factory of everything placed during play. Every operation draws a copy from the
// object pool by its resource path, takes its view, links, places and configures it, shows
// it, and records it in the running session where the game looks for it. An operation whose
// template or view is missing logs it and returns null (placing nothing).
// "local" below: local position, scale and Euler angles (degrees); "world": world position.
class ObjectUtils {
 public:
  ObjectUtils() = delete;

  // "Levels/Level<level>" at the origin of its parent; becomes SessionData::level.
  static void CreateLevel(std::int32_t level);
  // "Prefabs/PlayerNew", standing 1 unit above `pos`; becomes SessionData::player and the
  // first of SessionData::characters.
  static engine::GameObject* CreatePlayer(engine::Vec3 pos, engine::Vec3 scale, engine::Vec3 angle);
  // "Prefabs/Enemy"; appended to SessionData::characters.
  static engine::GameObject* CreateEnemy(engine::Vec3 pos, engine::Vec3 scale, engine::Vec3 angle);
  // "Prefabs/CloneCharacter1" (isPlayer) or "Prefabs/EnemyCloneCharacter" at pos + offset,
  // with `offset` as its place in the formation. The caller adds it to a crowd.
  static engine::GameObject* CreateClones(engine::Vec3 pos, engine::Vec3 scale, engine::Vec3 angle,
                                          engine::Vec3 offset, bool isPlayer);
  // "Prefabs/FinishLine"; becomes SessionData::finishLine.
  static engine::GameObject* CreateFinishLine(engine::Vec3 pos, engine::Vec3 scale,
                                              engine::Vec3 angle);
  // "Prefabs/<key>" at world `pos` (death effects, end board pieces).
  static engine::GameObject* CreateObject(engine::Vec3 pos, const std::string& key);
  // "Prefabs/<key>" with a GameElementViewController, local values.
  static engine::GameObject* CreateGameElementObject(engine::Vec3 pos, engine::Vec3 scale,
                                                     engine::Vec3 angle, const std::string& key);
  // The same steps as CreateGameElementObject.
  static engine::GameObject* CreateLine(engine::Vec3 pos, engine::Vec3 scale, engine::Vec3 angle,
                                        const std::string& key);
  // "Prefabs/LineRenderer", left where the pool had it.
  static engine::GameObject* CreateLineRenderer();
  // "Prefabs/Explosion" at world `pos`.
  static engine::GameObject* CreateExplosion(engine::Vec3 pos);
  // "Prefabs/MRing" at world `pos` worth `val` clones; appended to SessionData::multipliers.
  // `scale` is not applied.
  static engine::GameObject* CreateMultiplierRings(engine::Vec3 pos, engine::Vec3 scale,
                                                   std::int32_t val);
  // "Prefabs/Obstacle", local values.
  static engine::GameObject* CreateObstacle(engine::Vec3 pos, engine::Vec3 scale,
                                            engine::Vec3 angle);
  // The same steps for the obstacle template "Prefabs/<key>" (one per block layout).
  static engine::GameObject* CreateObstacle(engine::Vec3 pos, engine::Vec3 scale,
                                            engine::Vec3 angle, const std::string& key);
};
