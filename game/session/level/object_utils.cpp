/*
 * Takes objects from the pool, places them and shows them through their views. The shared pattern
 * is to draw a copy, find its view, hand the copy back if the view is missing, then Link and
 * finally Show. Levels, players, enemies, finish lines and multiplier rings are also recorded in
 * the running session, which is how other code finds them. Without a session that step is skipped
 * and the object still appears. Methods that return the object give null on failure.
 */
#include "game/session/level/object_utils.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/pool/object_pool.h"
#include "game/session/data/game_data.h"
#include "game/session/data/session_data.h"
#include "game/session/main.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_view_controller.h"
#include "game/views/view_controller.h"

namespace {

constexpr const char* kPrefabs = "Prefabs/";

// The record of the running session; null between sessions.
SessionData* Session() {
  // Looked up on each call and not cached, so an object is recorded in the session running at that
  // moment.
  Main* main = Main::Instance();
  return main ? main->GetGameData().sessionData() : nullptr;
}

// A pooled copy for `path` and its view of type V. A copy without that view goes straight
// back to the pool: a template that lacks its view is a content fault, logged here.
template <class V>
V* Draw(const std::string& path, const char* viewName, engine::GameObject*& go) {
  // The result and `go` end up both set or both null, so callers need to test only the view.
  go = ObjectPool::GetInstance().GetObject(path);
  if (!go) return nullptr;  // the pool has logged the missing template
  V* view = go->GetComponent<V>();
  if (!view) {
    Dbg::LogError(DbgCaller("ObjectUtils"), "\"" + path + "\" has no " + viewName);
    ObjectPool::GetInstance().ReturnObject(go);
    go = nullptr;
  }
  return view;
}

// Works in the parent's space: `pos` equals a world position only under no parent or one with an
// identity transform. CreateObject and CreateMultiplierRings set the world position instead.
void SetLocal(engine::Transform& t, engine::Vec3 pos, engine::Vec3 scale, engine::Vec3 angle) {
  t.setLocalPosition(pos);
  t.setLocalScale(scale);
  t.setLocalEulerAngles(angle);
}

}  // namespace

// Returns nothing; LevelController learns whether it worked by reading session->level afterwards.
void ObjectUtils::CreateLevel(std::int32_t level) {
  engine::GameObject* go = nullptr;
  const std::string path = "Levels/Level" + std::to_string(level);
  ViewController* view = Draw<ViewController>(path, "ViewController", go);
  if (!view) return;
  // Set before Link and Show, so whatever they run can already find the level. A template without
  // a LevelViewController stores null, which LevelController's constructor treats as unusable.
  if (SessionData* session = Session()) session->level = go->GetComponent<LevelViewController>();
  view->Link();
  SetLocal(go->transform(), engine::Vec3(0.0f), engine::Vec3(1.0f), engine::Vec3(0.0f));
  view->Show();
}

engine::GameObject* ObjectUtils::CreatePlayer(engine::Vec3 pos, engine::Vec3 scale,
                                              engine::Vec3 angle) {
  engine::GameObject* go = nullptr;
  auto* view = Draw<PlayerViewController>("Prefabs/PlayerNew", "PlayerViewController", go);
  if (!view) return nullptr;
  view->Link();
  // The player starts one unit above the given point: ground at y 2 puts it at y 3. CreateEnemy
  // adds no such rise.
  SetLocal(go->transform(), pos + engine::Vec3(0.0f, 1.0f, 0.0f), scale, angle);
  if (SessionData* session = Session()) {
    session->player = view;
    // The player is listed among the characters as well as in session->player, so a loop over the
    // characters meets it too.
    session->characters.push_back(view);
  }
  view->Show();
  return go;
}

engine::GameObject* ObjectUtils::CreateEnemy(engine::Vec3 pos, engine::Vec3 scale,
                                             engine::Vec3 angle) {
  engine::GameObject* go = nullptr;
  ViewController* view = Draw<ViewController>("Prefabs/Enemy", "ViewController", go);
  if (!view) return nullptr;
  view->Link();
  SetLocal(go->transform(), pos, scale, angle);
  if (SessionData* session = Session()) {
    // The template needs only a ViewController to be spawned; without a CharacterViewController
    // the enemy is shown and returned but does not join the characters.
    if (auto* character = go->GetComponent<CharacterViewController>()) {
      session->characters.push_back(character);
    }
  }
  view->Show();
  return go;
}

engine::GameObject* ObjectUtils::CreateClones(engine::Vec3 pos, engine::Vec3 scale,
                                              engine::Vec3 angle, engine::Vec3 offset,
                                              bool isPlayer) {
  // The two sides use separate templates, and so separate pool paths.
  const std::string path =
      std::string(kPrefabs) + (isPlayer ? "CloneCharacter1" : "EnemyCloneCharacter");
  engine::GameObject* go = nullptr;
  auto* view = Draw<CloneViewController>(path, "CloneViewController", go);
  if (!view) return nullptr;
  view->Link();
  // With pos (0, 0, 10) and offset (1, 0, -2) the clone stands at (1, 0, 8).
  SetLocal(go->transform(), pos + offset, scale, angle);
  // Kept on the view as well, and set before Show so that it is in place when the clone appears.
  // Clones are not recorded in the session here.
  view->offset = offset;
  view->Show();
  return go;
}

engine::GameObject* ObjectUtils::CreateFinishLine(engine::Vec3 pos, engine::Vec3 scale,
                                                  engine::Vec3 angle) {
  engine::GameObject* go = ObjectPool::GetInstance().GetObject("Prefabs/FinishLine");
  if (!go) return nullptr;
  SetLocal(go->transform(), pos, scale, angle);
  // The view is looked up after placing, so a copy that lacks it goes back to the pool with its
  // transform already changed.
  auto* view = go->GetComponent<GameElementViewController>();
  if (!view) {
    Dbg::LogError(DbgCaller("ObjectUtils"),
                  "\"Prefabs/FinishLine\" has no GameElementViewController");
    ObjectPool::GetInstance().ReturnObject(go);
    return nullptr;
  }
  if (SessionData* session = Session()) session->finishLine = view;
  view->Link();
  view->Show();
  return go;
}

// Sets only the world position; scale and rotation stay as the pooled copy has them. An empty or
// unknown key fails like any missing template, with null.
engine::GameObject* ObjectUtils::CreateObject(engine::Vec3 pos, const std::string& key) {
  const std::string path = kPrefabs + key;
  engine::GameObject* go = ObjectPool::GetInstance().GetObject(path);
  if (!go) return nullptr;
  go->transform().setPosition(pos);
  auto* view = go->GetComponent<ViewController>();
  if (!view) {
    Dbg::LogError(DbgCaller("ObjectUtils"), "\"" + path + "\" has no ViewController");
    ObjectPool::GetInstance().ReturnObject(go);
    return nullptr;
  }
  view->Link();
  view->Show();
  return go;
}

engine::GameObject* ObjectUtils::CreateGameElementObject(engine::Vec3 pos, engine::Vec3 scale,
                                                         engine::Vec3 angle,
                                                         const std::string& key) {
  const std::string path = kPrefabs + key;
  engine::GameObject* go = ObjectPool::GetInstance().GetObject(path);
  if (!go) return nullptr;
  // Placed before Link, so Link already sees the final transform. CreateObstacle, CreateClones and
  // the character methods link first and place afterwards.
  SetLocal(go->transform(), pos, scale, angle);
  auto* view = go->GetComponent<GameElementViewController>();
  if (!view) {
    Dbg::LogError(DbgCaller("ObjectUtils"), "\"" + path + "\" has no GameElementViewController");
    ObjectPool::GetInstance().ReturnObject(go);
    return nullptr;
  }
  view->Link();
  view->Show();
  return go;
}

engine::GameObject* ObjectUtils::CreateLine(engine::Vec3 pos, engine::Vec3 scale,
                                            engine::Vec3 angle, const std::string& key) {
  return CreateGameElementObject(pos, scale, angle, key);
}

// Takes no position: the copy stays where the pool left it, and its points are for the caller to
// set.
engine::GameObject* ObjectUtils::CreateLineRenderer() {
  engine::GameObject* go = nullptr;
  ViewController* view = Draw<ViewController>("Prefabs/LineRenderer", "ViewController", go);
  if (!view) return nullptr;
  view->Link();
  view->Show();
  return go;
}

engine::GameObject* ObjectUtils::CreateExplosion(engine::Vec3 pos) {
  return CreateObject(pos, "Explosion");
}

// The scale argument is ignored, so a ring keeps the size of its pooled copy.
engine::GameObject* ObjectUtils::CreateMultiplierRings(engine::Vec3 pos, engine::Vec3 /*scale*/,
                                                       std::int32_t val) {
  engine::GameObject* go = ObjectPool::GetInstance().GetObject("Prefabs/MRing");
  if (!go) return nullptr;
  go->transform().setPosition(pos);
  auto* view = go->GetComponent<MultiplierViewController>();
  if (!view) {
    Dbg::LogError(DbgCaller("ObjectUtils"), "\"Prefabs/MRing\" has no MultiplierViewController");
    ObjectPool::GetInstance().ReturnObject(go);
    return nullptr;
  }
  // Set before Link and Show, so both can already read the ring's own value and not one left from
  // an earlier use.
  view->multiplierValue = val;
  view->Link();
  view->Show();
  // Rings are listed in the order they are created, and only once they are shown.
  if (SessionData* session = Session()) session->multipliers.push_back(view);
  return go;
}

engine::GameObject* ObjectUtils::CreateObstacle(engine::Vec3 pos, engine::Vec3 scale,
                                                engine::Vec3 angle) {
  // The same key that LevelObstacles::TemplateKey gives for Square3x3.
  return CreateObstacle(pos, scale, angle, "Obstacle");
}

engine::GameObject* ObjectUtils::CreateObstacle(engine::Vec3 pos, engine::Vec3 scale,
                                                engine::Vec3 angle, const std::string& key) {
  engine::GameObject* go = nullptr;
  ViewController* view = Draw<ViewController>(kPrefabs + key, "ViewController", go);
  // Null tells PlaceObstacles to leave this one out of its count; Draw has already returned a copy
  // without a view to the pool.
  if (!view) return nullptr;
  view->Link();
  SetLocal(go->transform(), pos, scale, angle);
  view->Show();
  return go;
}
