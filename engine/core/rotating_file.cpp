/*
 * Appends text to a file and counts its bytes in size_, so the limit check in Write needs no file
 * query; Rotate moves a full file aside.
 */
#include "engine/core/rotating_file.h"

#include <filesystem>
#include <system_error>

namespace engine {

bool RotatingFile::Open(const std::string& path) {
  Close();
  path_ = path;
  std::error_code ec;
  const std::uintmax_t existing = std::filesystem::file_size(path, ec);
  // A missing file gives an error here and counts as empty.
  size_ = ec ? 0 : existing;
  if (size_ >= limit_) return Rotate();
  file_ = std::fopen(path.c_str(), "ab");
  return file_ != nullptr;
}

bool RotatingFile::Rotate() {
  Close();
  std::error_code ec;
  std::filesystem::rename(path_, path_ + ".1", ec);
  size_ = 0;
  // If the rename failed, appending keeps the old text that "wb" would erase.
  file_ = std::fopen(path_.c_str(), ec ? "ab" : "wb");
  return file_ != nullptr;
}

bool RotatingFile::Write(std::string_view text) {
  if (!file_) return false;
  // A first line longer than the limit is still written whole, into a fresh file.
  if (size_ > 0 && size_ + text.size() > limit_ && !Rotate()) return false;
  const bool ok =
      std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  size_ += text.size();
  return ok;
}

void RotatingFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
