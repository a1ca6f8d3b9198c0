#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// An append-only text file of bounded size: when a write would take it past its limit the
// file becomes "<path>.1" (replacing an older one) and a new file starts, so a long-lived
// data folder holds at most two files of about the limit each.
//   RotatingFile log;
//   log.Open(dir + "/ropeswarm.log");
//   log.Write("line\n");
class RotatingFile {
 public:
  static constexpr std::uintmax_t kDefaultLimit = 2u << 20;  // 2 MiB

  explicit RotatingFile(std::uintmax_t limitBytes = kDefaultLimit) : limit_(limitBytes) {}
  ~RotatingFile() { Close(); }
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;

  // Appends to `path` (rotating it first when it is already at its limit). False when the
  // file cannot be opened.
  bool Open(const std::string& path);
  // Writes and flushes `text`; false when that failed.
  bool Write(std::string_view text);
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  bool Rotate();

  std::uintmax_t limit_;
  std::uintmax_t size_ = 0;
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace engine
