/*
 * Builds the small world in which a player can be tested without the full game, and takes it down
 * again. SetUp() clears the engine and game globals, registers services, fills gameData, and then
 * creates the player that the session record points to. Tests open input with Play(), position the
 * player with Place(), and add other characters or ground as needed. The scene owns the objects,
 * and the fixture keeps plain pointers to them.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/data/game_data.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"

// A session record with a player standing in an empty scene, the two services a state change
// needs, and helpers for ground, clones and enemies. Controllers are stepped by hand.
class PlayerRig : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    // These globals outlive a test, so they are cleared here as well as in TearDown(); nothing
    // left by an earlier test may leak in.
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(540, 960);
    MiniBus::Clear();
    ServiceLocator::Reset();
    Dbg::isLoggable = false;
    ServiceLocator::RegisterService(std::make_unique<Mono>());
    ServiceLocator::RegisterService(std::make_unique<HapticService>());
    // Comes after both services are registered, so that they take part in the initialization.
    ServiceLocator::Initialize();

    // The three records exist before the player is made, because its view is handed a pointer to
    // gameData.
    gameData.setConfigData(std::make_unique<ConfigData>());
    gameData.setPlayerData(std::make_unique<PlayerData>());
    gameData.setSessionData(std::make_unique<SessionData>());
    player = MakeCharacter<PlayerViewController>("Player", engine::Vec3(0.0f));
    session().player = player;
    session().characters.push_back(player);
    StepFrame();  // Time::deltaTime() is one frame from here on
  }
  void TearDown() override {
    Dbg::isLoggable = false;
    engine::Input::Reset();
    // Runs while gameData is still alive: the views hold its address, and as a member it is
    // destroyed after TearDown(). The player pointer is stale from here on.
    engine::Runtime::Get().Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
  }

  // Needs a session record in place; after setSessionData(nullptr) it would dereference null.
  SessionData& session() { return *gameData.sessionData(); }
  const ConfigData& config() { return *gameData.configData(); }
  Agent& agent() { return player->agent(); }

  void Play() {
    // Set before the state, because setState() publishes and its handlers should already see
    // playable input.
    session().isPlayable = true;
    session().setState(SessionState::PLAY);
  }
  // Puts the player (scene object and agent) at `p`, moving at `v`, in `state` without the
  // state's entry effects.
  void Place(engine::Vec3 p, engine::Vec3 v, CharacterState state) {
    player->transform().setPosition(p);
    agent().position = p;
    agent().velocity = v;
    // Written straight to the field. The transform and the agent each hold a position, so both are
    // set above to keep them in step.
    player->characterState = state;
  }

  template <class T>
  T* MakeCharacter(const std::string& name, engine::Vec3 position) {
    engine::GameObject* g = engine::Scene::Active().CreateObject(name);
    g->transform().setPosition(position);
    T* view = g->AddComponent<T>();
    // Assigned before Link() and Show(), so that the records can be reached from both.
    view->gameData = &gameData;
    view->Link();
    view->Show();
    return view;
  }
  EnemyViewController* AddEnemy(engine::Vec3 position) {
    auto* enemy = MakeCharacter<EnemyViewController>("Enemy", position);
    // Enemies are listed among the session's characters, next to the player that SetUp() put
    // first.
    session().characters.push_back(enemy);
    return enemy;
  }
  // A clone with a rope line and a right hand 0.5 to its right, 1 up.
  CloneViewController* AddClone(CharacterViewController& leader, engine::Vec3 position) {
    // Unlike MakeCharacter(), this wires the hand and the line by hand and calls no Link(). The
    // clone is entered in its leader's list and not among the session's characters.
    engine::GameObject* g = engine::Scene::Active().CreateObject("Clone");
    g->transform().setPosition(position);
    auto* clone = g->AddComponent<CloneViewController>();
    engine::GameObject* hand = engine::Scene::Active().CreateObject("RightHand", &g->transform());
    // Local to the clone, which is not rotated here: a clone at (2, 0, 5) has its hand at (2.5, 1,
    // 5).
    hand->transform().setLocalPosition(engine::Vec3(0.5f, 1.0f, 0.0f));
    clone->rightHand = &hand->transform();
    clone->lineRenderer = g->AddComponent<engine::LineRenderer>();
    clone->lineRenderer->setPositionCount(2);
    clone->Show();
    clone->parentCharacter = &leader;
    leader.clones.push_back(clone);
    return clone;
  }
  // A slab of ground on "Ground" whose top is at `top`, over z0..z1 and x -8..8.
  engine::GameObject* Ground(float z0, float z1, float top = 0.0f) {
    engine::GameObject* g = engine::Scene::Active().CreateObject("Ground");
    g->setLayer(engine::Layers::NameToLayer("Ground"));
    // A collider is centred on its object and this one is 3 high, so the centre lies 1.5 below the
    // top. Ground(0, 40) is centred at (0, -1.5, 20) with size (16, 3, 40), which puts its surface
    // at y = 0. z1 must be greater than z0.
    g->transform().setPosition(engine::Vec3(0.0f, top - 1.5f, (z0 + z1) * 0.5f));
    g->AddComponent<engine::BoxCollider>()->setSize(engine::Vec3(16.0f, 3.0f, z1 - z0));
    return g;
  }

  static void StepFrame() { engine::Runtime::Get().StepFrame(kDt); }

  GameData gameData;
  PlayerViewController* player = nullptr;
};

// Compares each component on its own within an absolute tolerance, so a failure names the axis
// that is off.
inline void ExpectVec(engine::Vec3 actual, engine::Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}
