#pragma once
// A small file system of its own (tmpfs) for full-disk tests, and a filler that takes all of
// its free space. Mounting needs root (or CAP_SYS_ADMIN); where it fails, `mounted()` is false
// and `why()` says why, for a skip message.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rs_test {

class SmallTmpfs {
 public:
  explicit SmallTmpfs(const std::string& name, const char* size = "1m") {
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_tmpfs_" + std::to_string(::getpid()) + "_" + name);
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = "cannot mount a tmpfs at " + dir_.string() + " (" + std::strerror(errno) +
             "); full-disk tests need root";
    }
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Writes a file until the file system is full; returns the bytes written.
  std::size_t Fill() {
    const std::vector<char> block(4096, 'x');
    FILE* f = std::fopen((dir_ / "filler").c_str(), "ab");
    if (!f) return 0;
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::size_t total = 0;
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) total += block.size();
    // The last, partial block, down to single bytes.
    while (std::fwrite(block.data(), 1, 1, f) == 1) ++total;
    std::fclose(f);
    return total;
  }
  // Frees what Fill took.
  void Free() {
    std::error_code ec;
    std::filesystem::remove(dir_ / "filler", ec);
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace rs_test
