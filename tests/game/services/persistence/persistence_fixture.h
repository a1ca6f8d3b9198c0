/*
 * Gives each persistence test its own device store, content folder and data folder under the
 * system's temporary directory, and captures the log while the test runs. Store, paths, resource
 * cache, event bus and log switch are shared by the whole process, so SetUp points them at the new
 * folder and TearDown puts them back or empties them.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/device_store.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"

namespace persistence_test {

// A fresh store and content folder per test, information lines on.
class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folders of tests running in parallel apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_persistence_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "content/Resources");
    // The folder must exist before the store file can be opened in it.
    ASSERT_TRUE(engine::DeviceStore::Open((dir_ / "store.db").string()));
    oldContent_ = engine::Application::contentPath();
    oldData_ = engine::Application::persistentDataPath();
    engine::Application::setContentPath((dir_ / "content").string());
    engine::Application::setPersistentDataPath((dir_ / "data").string());
    engine::Resources::ClearCache();
    MiniBus::Clear();
    Dbg::isLoggable = true;
  }
  void TearDown() override {
    Dbg::isLoggable = false;
    MiniBus::Clear();
    // The store is closed before its file is removed with the folder below.
    engine::DeviceStore::Close();
    engine::Application::setContentPath(oldContent_);
    engine::Application::setPersistentDataPath(oldData_);
    engine::Resources::ClearCache();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::string oldContent_;
  std::string oldData_;
  engine::LogCapture log_;
};

}  // namespace persistence_test
