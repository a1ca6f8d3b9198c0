#include "game/services/persistence/file_service.h"

#include <fstream>
#include <system_error>

#include "engine/core/application.h"

bool FileService::IsPlainKey(std::string_view key) {
  if (key.empty() || key.size() > 128) return false;
  if (key.front() == '.' || key.back() == '.') return false;
  if (key.find("..") != std::string_view::npos) return false;
  for (const char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

void FileService::LogRefusedKey(std::string_view key) {
  engine::Log::Error("FileService: refused the key \"" + std::string(key) +
                     "\": a level file key is a plain name (letters, digits, '_', '-', inner '.')");
}

std::optional<std::filesystem::path> FileService::LevelFilePath(std::string_view key) {
  if (!IsPlainKey(key)) {
    LogRefusedKey(key);
    return std::nullopt;
  }
  return std::filesystem::path(engine::Application::contentPath() + "/Resources/LevelData/" +
                               std::string(key) + ".txt");
}

bool FileService::WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      engine::Log::Error("FileService: cannot write \"" + path.string() + "\"");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    engine::Log::Error("FileService: cannot write \"" + path.string() + "\": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
