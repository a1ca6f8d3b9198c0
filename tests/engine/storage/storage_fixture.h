#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace rs_test {

// Every test gets its own data folder with the store opened in it.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path StorePath() const { return dir_ / "store.db"; }
  // Files next to the store whose names start with "store.db.corrupt-".
  std::vector<std::filesystem::path> MovedAside() const;
  std::size_t ErrorCount() const;

  std::filesystem::path dir_;
  engine::LogCapture log_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace rs_test
