/*
 * Gives each widget test a clean engine runtime, input state, event hub and device store, plus
 * helpers to create objects and advance frames. SetUp clears state, opens a store in its own
 * temporary directory and sets a 1080 by 1920 screen; TearDown clears again and deletes the
 * directory. The cleared state is shared by the whole process, so without the resets one test's
 * subscribers could reach the next.
 */
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/device_store.h"
#include "game/menus/legacy/game_manager.h"
#include "game/menus/legacy/vl_player_events.h"

// A fresh runtime, input, hub and device store per test.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    // The process id and test name keep test processes that run side by side out of each other's
    // stores.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_widgets_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(engine::DeviceStore::Open((dir_ / "store.db").string()));
    engine::Input::Install();
    engine::Input::SetScreenSize(1080, 1920);
  }
  void TearDown() override {
    Reset();
    engine::DeviceStore::Close();
    std::filesystem::remove_all(dir_);
  }
  static void Reset() {
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
    VLPlayerEvents::ClearAll();
    GameManager::OnScoreIncremented.RemoveAll();
    GameManager::LastScoreUpdate.RemoveAll();
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // An inactive object, so fields can be set before its components wake.
  static engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::Runtime::Get().scene().CreateInactiveObject(name, parent);
  }

  std::filesystem::path dir_;
};
