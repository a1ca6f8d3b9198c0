/*
 * Gives each element test an emptied runtime, a temporary content folder, a service locator with
 * the update host and a game root that holds default tuning. SetUp registers the component types
 * first, then points the content path at the folder, and makes the root before the pool is
 * initialised. TearDown clears the shared state and then puts the old content path back. Tests
 * supply prefabs through Write and advance time through Step.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/pool/object_pool.h"
#include "game/services/pool/pooled_object_mono_extension.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/elements/register_element_components.h"
#include "game/views/register_view_components.h"

namespace elements_test {

// The game's root with the default tuning and no start-up.
struct TuningRoot : Main {
  void Awake() override {
    // Claims the static slot itself, as this override does not call the base Awake; ResetAll
    // clears the slot again.
    Main::instance = this;
    gameData = std::make_unique<GameData>();
    gameData->setConfigData(std::make_unique<ConfigData>());
  }
  void Start() override {}
};

// The update host, a pool, the game's root at the origin and a throw-away content folder.
class ElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterPoolComponents();
    RegisterViewComponents();
    RegisterElementComponents();
    ResetAll();
    // The process id and test name keep parallel runs out of each other's folder, and remove_all
    // drops leftovers under the same name.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_elements_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Resources");
    std::filesystem::copy_file(std::string(RS_CONTENT_DIR) + "/layers.json", dir_ / "layers.json");
    // Read before it is replaced, so that TearDown can restore it.
    oldContent_ = engine::Application::contentPath();
    engine::Application::setContentPath(dir_.string());
    ServiceLocator::RegisterService(std::make_unique<Mono>());
    ServiceLocator::Initialize();
    engine::Scene::Active().CreateObject("Game")->AddComponent<TuningRoot>();
    ObjectPool::GetInstance().Init();
  }
  void TearDown() override {
    ResetAll();
    engine::Application::setContentPath(oldContent_);
    std::filesystem::remove_all(dir_);
  }
  static void ResetAll() {
    Main::instance = nullptr;
    engine::Runtime::Get().Reset();
    engine::Resources::ClearCache();
    ServiceLocator::Reset();
    MiniBus::Clear();
  }
  void Write(const std::string& path, const std::string& text) {
    // "Prefabs/Bolt" becomes Resources/Prefabs/Bolt.json; the parent folders come first because
    // ofstream does not create them.
    const auto file = dir_ / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  static void Step(int frames = 1) {
    // Fixed frames make times countable: Step(60) is 1 s.
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  static ConfigData& Config() { return *Main::Instance()->GetGameData().configData(); }

  std::filesystem::path dir_;
  std::string oldContent_;
};

}  // namespace elements_test
