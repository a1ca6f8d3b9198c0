#include "engine/core/rotating_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RotatingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rs_rotating_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "app.log").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

// However much is written, the folder holds the current file and one previous file, neither
// much past the limit, and the newest lines are in the current one.
TEST_F(RotatingFileTest, GrowthStopsAtTwoBoundedFiles) {
  engine::RotatingFile file(100);
  ASSERT_TRUE(file.Open(path_));
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(file.Write("line " + std::to_string(i) + "....\n"));
  file.Close();
  EXPECT_LE(fs::file_size(path_), 100u);
  EXPECT_LE(fs::file_size(path_ + ".1"), 100u);
  EXPECT_FALSE(fs::exists(path_ + ".2"));
  EXPECT_NE(ReadAll(path_).find("line 49"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A file already at its limit from earlier runs is moved aside when it is opened again.
TEST_F(RotatingFileTest, ReopeningAFullFileStartsANewOne) {
  std::ofstream(path_) << std::string(120, 'x');
  engine::RotatingFile file(100);
  ASSERT_TRUE(file.Open(path_));
  ASSERT_TRUE(file.Write("fresh\n"));
  file.Close();
  EXPECT_EQ(ReadAll(path_), "fresh\n");
  EXPECT_EQ(ReadAll(path_ + ".1"), std::string(120, 'x'));

  engine::RotatingFile again(100);
  ASSERT_TRUE(again.Open(path_));  // below the limit: appended to
  ASSERT_TRUE(again.Write("more\n"));
  again.Close();
  EXPECT_EQ(ReadAll(path_), "fresh\nmore\n");
}

}  // namespace
