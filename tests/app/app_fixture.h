/*
 * Gives tests a private scratch folder and a reset engine runtime, with small helpers for writing
 * input files and reading results back. The runtime is one object shared by the whole process, so
 * it is reset on both sides of a test. File names passed through the path helper land in the
 * scratch folder, which is deleted at the end.
 */
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

// A scratch folder per test and a fresh runtime around it.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id plus suite and test name keep test processes running in parallel out of each
    // other's folders.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("ropeswarm_" + std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) +
            "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline and a final newline adds no empty entry: "a\nb\n" gives two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path dir_;
};
