#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/register_anim_components.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/destruction/destructible_body.h"
#include "engine/physics/physics.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/services/pool/pooled_object_mono_extension.h"
#include "game/session/data/game_data.h"
#include "game/session/level/register_level_components.h"
#include "game/session/main.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/register_character_view_components.h"
#include "game/views/elements/register_element_components.h"
#include "game/views/obstacles/register_obstacle_components.h"
#include "game/views/register_view_components.h"

inline void RegisterLevelTestComponents() {
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAnimComponents();
  RegisterPoolComponents();
  RegisterViewComponents();
  RegisterCharacterViewComponents();
  RegisterLevelComponents();
  RegisterRingComponents();
  RegisterObstacleComponents();
  RegisterElementComponents();
  engine::RegisterDestructionComponents();
}

// A running Main (its services, the pool and the player record) with an empty session record,
// over a copy of the real content folder that a test may change: WriteLevel puts a template
// at "Levels/Level<n>", WritePrefab one at "Prefabs/<name>".
class LevelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterLevelTestComponents(); }

  void SetUp() override {
    namespace fs = std::filesystem;
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("rs_level_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    const fs::path real(RS_CONTENT_DIR);
    // Resources may not lead outside their folder, so the real ones are copied, not linked.
    fs::create_directories(dir_ / "Resources");
    for (const char* entry : {"fonts", "shaders", "layers.json"}) {
      fs::create_symlink(real / entry, dir_ / entry);
    }
    for (const auto& entry : fs::directory_iterator(real / "Resources")) {
      const auto name = entry.path().filename();
      if (name != "Audio") {
        fs::copy(entry.path(), dir_ / "Resources" / name, fs::copy_options::recursive);
      }
    }
    engine::Application::setContentPath(dir_.string());
    engine::Application::setPersistentDataPath((dir_ / "data").string());
    ResetAll();

    engine::GameObject* root = engine::Scene::Active().CreateObject("Main");
    main = root->AddComponent<Main>();
    main->setEnabled(false);  // no menus and no session of its own: the test builds one
    game = &main->GetGameData();
    game->playerData()->Level = 1;  // the store outlives a test: start from a known level
    game->setSessionData(std::make_unique<SessionData>());
  }

  void TearDown() override {
    ResetAll();
    engine::Application::setContentPath(RS_CONTENT_DIR);
    std::filesystem::remove_all(dir_);
  }

  static void ResetAll() {
    engine::Runtime::Get().Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Resources::ClearCache();
    Dbg::isLoggable = false;
  }

  SessionData& session() { return *game->sessionData(); }

  void WriteLevel(int number, const nlohmann::json& tree) {
    std::ofstream(dir_ / "Resources" / "Levels" / ("Level" + std::to_string(number) + ".json"))
        << tree.dump(1);
  }
  void RemoveLevel(int number) {
    std::filesystem::remove(dir_ / "Resources" / "Levels" /
                            ("Level" + std::to_string(number) + ".json"));
  }
  void WritePrefab(const std::string& name, const nlohmann::json& tree) {
    std::ofstream(dir_ / "Resources" / "Prefabs" / (name + ".json")) << tree.dump(1);
  }

  // A level with spawn points at `spawns`, an end point at z `endZ`, and ground boxes
  // (top y, from z, to z), 20 wide.
  struct Ground {
    float top, z0, z1;
  };
  static nlohmann::json LevelTree(const std::string& name, const std::vector<engine::Vec3>& spawns,
                                  float endZ, const std::vector<Ground>& ground) {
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
                       {"position", {0.0f, g.top - 0.5f, (g.z0 + g.z1) / 2}},
                       {"scale", {20.0f, 1.0f, g.z1 - g.z0}},
                       {"components", json::array({{{"type", "BoxCollider"}}})}});
    }
    return {{"name", name},
            {"components", json::array({{{"type", "LevelViewController"},
                                         {"fields",
                                          {{"spawnPoints", {{"ref", "SpawnPoints"}}},
                                           {"endPoint", {{"ref", "EndPoint"}}},
                                           {"multipliersParent", {{"ref", "Multipliers"}}}}}}})},
            {"children", json::array({{{"name", "SpawnPoints"}, {"children", points}},
                                      {{"name", "EndPoint"}, {"position", {0.0f, 0.0f, endZ}}},
                                      {{"name", "Multipliers"}},
                                      {{"name", "Course"}, {"children", boxes}}})}};
  }

  Main* main = nullptr;
  GameData* game = nullptr;
  std::filesystem::path dir_;  // the content folder copy; its "data" folder is the data folder
};
