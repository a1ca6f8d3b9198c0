/*
 * Gives each storage test its own folder with an open store, plus helpers that look at the folder,
 * the log and raw file bytes. SetUp empties the folder, points the engine's data path at it and
 * only then opens the store; TearDown closes the store before deleting the folder.
 */
#include "storage_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/storage/device_store.h"

namespace rs_test {
using engine::DeviceStore;

void StorageTest::SetUp() {
  // The process id keeps test processes that run at the same time out of each other's folders.
  dir_ = std::filesystem::temp_directory_path() /
         ("rs_storage_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  // A reopen after Close() must land here too, never in the user's real data folder.
  engine::Application::setPersistentDataPath(dir_.string());
  ASSERT_TRUE(DeviceStore::Open(StorePath().string()));
}

void StorageTest::TearDown() {
  DeviceStore::Close();
  std::filesystem::remove_all(dir_);
}

std::vector<std::filesystem::path> StorageTest::MovedAside() const {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 is a prefix test. Names with -wal are skipped so that a store moved
    // together with its write-ahead log counts once.
    if (name.rfind("store.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
      out.push_back(entry.path());
    }
  }
  return out;
}

std::size_t StorageTest::ErrorCount() const {
  std::size_t n = 0;
  for (const auto& line : log_.lines()) n += line.level == engine::LogLevel::Error ? 1 : 0;
  return n;
}

std::string ReadBytes(const std::filesystem::path& file) {
  // A missing file and an empty one both give an empty string, so callers cannot tell them apart.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace rs_test
