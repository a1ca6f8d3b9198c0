/*
 * Gives each test a throwaway folder that lives as long as its TempDir object, and reads files
 * back as whole text or as lines.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace rs_test {

// A fresh folder for one test, removed afterwards.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    static int counter = 0;
    // Process id and counter keep test processes running side by side, and repeated tags, apart.
    path_ =
        std::filesystem::temp_directory_path() /
        ("rs_platform_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as empty text, without an error.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A final line break adds no empty last entry.
inline std::vector<std::string> ReadLines(const std::filesystem::path& p) {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(p));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace rs_test
