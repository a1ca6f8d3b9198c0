/*
 * Builds the scene objects and services that the character tests share. Setup clears the global
 * state, registers a haptic service and gives the game record its default tuning; tests then build
 * a leader and attach clones to it. Neither builder calls Show, so a test does that itself, and
 * does it before adding clones, since the leader's Show empties the crowd.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/world_text.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/data/game_data.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"

// A leader with a few clones that carry real animators of the character controller, a
// haptic service that records requests, and a game record with the default tuning.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    // The locator takes ownership; the raw pointer is for reading requests and must not be used
    // after ResetAll.
    haptics = &ServiceLocator::RegisterService(std::make_unique<HapticService>());
    game.setConfigData(std::make_unique<ConfigData>());
  }
  void TearDown() override { ResetAll(); }
  // Runs before and after a test, since services, bus and runtime are global and would carry over.
  static void ResetAll() {
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Runtime::Get().Reset();
  }

  // The type parameter lets the same setup build an enemy or a player. The leader points at the
  // fixture's own record, so a test can change the tuning through game.
  template <class T = CharacterViewController>
  T* MakeLeader(engine::Vec3 position = engine::Vec3(0.0f)) {
    engine::GameObject* go = engine::Scene::Active().CreateObject("Leader");
    go->transform().setPosition(position);
    T* leader = go->AddComponent<T>();
    engine::GameObject* label = engine::Scene::Active().CreateObject("Count", &go->transform());
    leader->cloneCountText = label->AddComponent<engine::WorldText>();
    leader->gameData = &game;
    return leader;
  }

  // Links both ways: the clone knows its leader, and the leader's list holds the clone.
  CloneViewController* MakeClone(CharacterViewController& leader) {
    engine::GameObject* go = engine::Scene::Active().CreateObject("Clone");
    auto* clone = go->AddComponent<CloneViewController>();
    clone->animator = go->AddComponent<engine::Animator>();
    EXPECT_TRUE(clone->animator->SetController("Animators/Character"));
    clone->parentCharacter = &leader;
    leader.clones.push_back(clone);
    return clone;
  }

  std::vector<HapticKind> HapticKinds() const {
    std::vector<HapticKind> out;
    for (const HapticRequest& r : haptics->pending()) out.push_back(r.kind);
    return out;
  }

  GameData game;
  HapticService* haptics = nullptr;
};
