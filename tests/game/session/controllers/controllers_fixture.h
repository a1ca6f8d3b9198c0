#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/resources/resources.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/level/object_utils.h"
#include "game/views/auto_return_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/view_controller.h"
#include "tests/game/session/session_fixture.h"

namespace controllers_test {

constexpr float kFinishZ = 250.0f;
constexpr float kKillY = -25.0f;  // the course's kill height, 25 below its root
// Both clone templates carry a sphere collider of radius 0.5 at (0, 0.9, 0): an enemy clone
// placed kColliderLift below a player clone's feet has its sphere centred at that height, and
// the player clone's cast (radius 2.25) touches it at kContact.
constexpr float kColliderLift = 0.9f;
constexpr float kContact = 2.25f + 0.5f;

// The real start-up and session (Main, services, menus, every controller) on a plain course
// of our own, so a test can set up exactly the contact it is about:
//   ground y 0 over z -20..20 (the player's spawn), over 130..170 (a side enemy at 150) and over
//   280..320 (the main enemy at 300); a gap between 20 and 130; the finish line at z 250; no
//   rings; the kill height 25 below the level root.
// Boot() leaves the session in START behind the main menu with every starting crowd complete.
class ControllersTest : public session_test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    Dbg::isLoggable = false;  // a clone's every haptic tick would flood the output
    namespace fs = std::filesystem;
    content_ = dir_ / "content";
    const fs::path real(RS_CONTENT_DIR);
    // Resources refuse paths that lead outside their folder, so Resources is copied.
    fs::create_directories(content_);
    for (const char* entry : {"fonts", "shaders", "layers.json"}) {
      fs::create_symlink(real / entry, content_ / entry);
    }
    fs::copy(real / "Resources", content_ / "Resources", fs::copy_options::recursive);
    engine::Application::setContentPath(content_.string());
    WriteLevel(1, LevelTree({{0, 0, 0}, {0, 0, 150}, {0, 0, 300}}));
  }

  struct Ground {
    float z0, z1;
  };
  static nlohmann::json LevelTree(const std::vector<engine::Vec3>& spawns,
                                  const std::vector<Ground>& ground = {
                                      {-20, 20}, {130, 170}, {280, 320}}) {
    using nlohmann::json;
    json points = json::array();
    for (std::size_t i = 0; i < spawns.size(); ++i) {
      points.push_back({{"name", "S" + std::to_string(i)},
                        {"position", {spawns[i].x, spawns[i].y, spawns[i].z}}});
    }
    json boxes = json::array();
    for (std::size_t i = 0; i < ground.size(); ++i) {
      const Ground& g = ground[i];
      boxes.push_back({{"name", "G" + std::to_string(i)},
                       {"layer", "Ground"},
                       {"position", {0.0f, -0.5f, (g.z0 + g.z1) / 2}},
                       {"scale", {40.0f, 1.0f, g.z1 - g.z0}},
                       {"components", json::array({{{"type", "BoxCollider"}}})}});
    }
    return {{"name", "TestCourse"},
            {"components",
             json::array({{{"type", "LevelViewController"},
                           {"fields",
                            {{"spawnPoints", {{"ref", "SpawnPoints"}}},
                             {"endPoint", {{"ref", "EndPoint"}}},
                             {"multipliersParent", {{"ref", "Multipliers"}}}}}},
                          {{"type", "LevelKillHeight"}, {"fields", {{"killHeight", kKillY}}}}})},
            {"children", json::array({{{"name", "SpawnPoints"}, {"children", points}},
                                      {{"name", "EndPoint"}, {"position", {0.0f, 0.0f, kFinishZ}}},
                                      {{"name", "Multipliers"}},
                                      {{"name", "Course"}, {"children", boxes}}})}};
  }
  void WriteLevel(int number, const nlohmann::json& tree) {
    std::ofstream(content_ / "Resources" / "Levels" / ("Level" + std::to_string(number) + ".json"))
        << tree.dump(1);
    engine::Resources::ClearCache();
  }

  // Start-up, the first session, and enough frames for the largest starting crowd (45 clones,
  // 8 a frame) to be complete.
  void BootSettled() {
    Boot();
    Step(8);
  }

  PlayerViewController& Player() { return *Session()->player; }
  CharacterViewController& MainEnemy() { return *Session()->mainEnemy; }
  // The enemy between the start and the finish.
  CharacterViewController& SideEnemy() { return *Session()->characters.at(1); }
  static HapticService& Haptics() { return ServiceLocator::GetService<HapticService>(); }

  // Puts the player (body and agent) at `p` with velocity `v` and state `state`, without the
  // state's entry effects.
  void PlacePlayer(engine::Vec3 p, engine::Vec3 v, CharacterState state) {
    Player().transform().setPosition(p);
    Player().agent().position = p;
    Player().agent().velocity = v;
    Player().agent().acceleration = engine::Vec3(0.0f);
    Player().characterState = state;
  }
  // Puts a clone at `p`, facing +z, at rest.
  static void PlaceClone(CloneViewController& clone, engine::Vec3 p) {
    clone.transform().setPosition(p);
    clone.transform().setRotation(engine::Identity());
    clone.velocity = engine::Vec3(0.0f);
  }
  // Sends every clone of the crowd after the first `keep` back to the pool, as a death would.
  static void KeepClones(CharacterViewController& character, std::size_t keep) {
    while (character.clones.size() > keep) {
      CloneViewController* clone = character.clones.back();
      character.clones.pop_back();
      clone->Reset();
    }
  }
  static bool InCrowd(const CharacterViewController& character, const CloneViewController* clone) {
    return std::find(character.clones.begin(), character.clones.end(), clone) !=
           character.clones.end();
  }

  // PLAY as the start button enters it, then the player put back standing still at its spawn,
  // so nothing moves unless a test moves it.
  void EnterPlayStandingStill() {
    const engine::Vec3 spawn = Player().transform().position();
    SetState(SessionState::PLAY);
    PlacePlayer(spawn, engine::Vec3(0.0f), CharacterState::Idle);
  }

  // Live copies of a pooled effect ("DeathFXBlue", ...) in the scene.
  static std::vector<engine::GameObject*> Effects(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (AutoReturnViewController* fx :
         engine::Scene::Active().FindObjectsOfType<AutoReturnViewController>()) {
      if (fx->gameObject().name() == name) found.push_back(&fx->gameObject());
    }
    return found;
  }

  static void PressKey(const std::string& key) {
    engine::InputScriptEntry entry;
    entry.type = engine::InputScriptEntry::Type::Key;
    entry.key = key;
    engine::Input::Inject(entry);
  }
  static void Finger(engine::InputScriptEntry::Type type, engine::Vec2 at) {
    engine::InputScriptEntry entry;
    entry.type = type;
    entry.position = at;
    engine::Input::Inject(entry);
  }

  std::filesystem::path content_;
};

}  // namespace controllers_test
