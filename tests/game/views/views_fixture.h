/*
 * Gives each view test a fresh runtime, a root object, a pool and its own content folder, then
 * takes them down again. Set-up redirects the engine's content path to a temporary folder, and
 * tests write prefabs there before asking the pool for them. The root is a cut-down Main that
 * fills the static instance slot, which is why teardown has to clear it.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "game/services/core/mini_bus.h"
#include "game/services/pool/object_pool.h"
#include "game/session/main.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_view_controller.h"
#include "game/views/register_view_components.h"

namespace views_test {

// The game's root without its start-up (which needs every service): it only claims the
// root slot and carries a record.
struct RootOnly : Main {
  void Awake() override {
    Main::instance = this;
    gameData = std::make_unique<GameData>();
  }
  void Start() override {}
};

// A root object, a pool and a throw-away content folder.
class ViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterViewComponents();
    RegisterRingComponents();
    engine::Runtime::Get().Reset();
    MiniBus::Clear();
    engine::Resources::ClearCache();
    // The process id and test name keep parallel runs apart; a leftover folder of the same name is
    // removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_views_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Resources");
    std::filesystem::copy_file(std::string(RS_CONTENT_DIR) + "/layers.json", dir_ / "layers.json");
    oldContent_ = engine::Application::contentPath();
    engine::Application::setContentPath(dir_.string());

    engine::GameObject* root = engine::Scene::Active().CreateObject("Game");
    // Off the origin, so that a kept world pose and a kept local pose give different positions.
    root->transform().setPosition(engine::Vec3(0, 0, 100));
    main_ = root->AddComponent<RootOnly>();
    ObjectPool::GetInstance().Init();
  }
  void TearDown() override {
    Main::instance = nullptr;
    engine::Runtime::Get().Reset();
    engine::Resources::ClearCache();
    engine::Application::setContentPath(oldContent_);
    std::filesystem::remove_all(dir_);
  }
  // Takes a path without extension: "Prefabs/Box" becomes Resources/Prefabs/Box.json, with parent
  // folders made as needed. The temporary stream closes at the end of its statement, so the text
  // is written out before a later load.
  void Write(const std::string& path, const std::string& text) {
    const auto file = dir_ / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  static ObjectPool& Pool() { return ObjectPool::GetInstance(); }

  Main* main_ = nullptr;
  std::filesystem::path dir_;
  std::string oldContent_;
};

}  // namespace views_test
