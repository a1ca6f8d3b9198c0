/*
 * Prepares what a pool test needs: a Body component known by name, two small templates written as
 * JSON, and the shared pool initialised against them. Registry, runtime, resource cache, content
 * path and pool belong to the whole process, so both SetUp and TearDown reset the runtime and
 * clear the cache, and the old content path is put back.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"
#include "game/services/pool/object_pool.h"

namespace pool_test {

// Counts its wake-ups, so a test can tell a reused copy from a new one.
struct Body : engine::Component {
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  const char* typeName() const override { return "Body"; }
};

// A throw-away content folder with two templates, and a fresh scene and pool per test.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Clone template names its component as the text "Body", so the type has to be registered
    // before a copy is built.
    engine::ComponentRegistry::Get().Register<Body>("Body");
    engine::Runtime::Get().Reset();
    engine::Resources::ClearCache();
    root_ = std::filesystem::temp_directory_path() /
            ("rs_pool_" + std::to_string(::getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Resources/Prefabs");
    std::filesystem::copy_file(std::string(RS_CONTENT_DIR) + "/layers.json", root_ / "layers.json");
    Write("Prefabs/Clone", R"({"name": "Clone", "position": [3, 4, 5], "scale": [2, 2, 2],
        "components": [{"type": "Body"}], "children": [{"name": "Hand"}]})");
    Write("Prefabs/Ring", R"({"name": "Ring"})");
    oldContent_ = engine::Application::contentPath();
    engine::Application::setContentPath(root_.string());
    Dbg::isLoggable = true;
    // Init comes last, after the runtime reset and with the content path already pointing at the
    // new templates.
    ObjectPool::GetInstance().Init();
  }
  void TearDown() override {
    Dbg::isLoggable = false;
    engine::Runtime::Get().Reset();
    engine::Resources::ClearCache();
    engine::Application::setContentPath(oldContent_);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends.
    std::ofstream(root_ / "Resources" / (path + ".json")) << text;
  }
  static ObjectPool& Pool() { return ObjectPool::GetInstance(); }

  std::filesystem::path root_;
  std::string oldContent_;
};

}  // namespace pool_test
