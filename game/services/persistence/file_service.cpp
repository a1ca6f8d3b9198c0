/*
 * Turns level keys into file paths and reads or writes whole text files there. Both directions
 * check a key with IsPlainKey before joining it to a path. Writing goes only to the data folder,
 * while reading prefers that folder and falls back to the shipped resource. The filesystem calls
 * report through an error_code, so their failures end as false or nullopt instead of exceptions.
 */
#include "game/services/persistence/file_service.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/application.h"
#include "engine/resources/resource_path.h"

// Accepts 1 to 128 characters: "level.1" passes, while ".level", "a..b" and "a/b" do not.
bool FileService::IsPlainKey(std::string_view key) {
  if (key.empty() || key.size() > 128) return false;
  if (key.front() == '.' || key.back() == '.') return false;
  if (key.find("..") != std::string_view::npos) return false;
  for (const char c : key) {
    // Explicit ranges keep the result independent of the locale and refuse non-ASCII bytes.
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
  return std::filesystem::path(engine::Application::persistentDataPath()) / "Resources" /
         "LevelData" / (std::string(key) + ".txt");
}

std::optional<std::filesystem::path> FileService::FindLevelFile(std::string_view key) {
  if (!IsPlainKey(key)) return std::nullopt;
  const std::string name = std::string(key) + ".txt";
  std::error_code ec;
  const auto own = std::filesystem::path(engine::Application::persistentDataPath()) / "Resources" /
                   "LevelData" / name;
  // An error while checking counts as absent, so the search goes on to the shipped file.
  if (std::filesystem::exists(own, ec)) return own;
  return engine::ResolveResourceFile("LevelData/" + std::string(key), {".txt"});
}

std::optional<std::string> FileService::ReadWhole(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Log::Error("FileService: cannot read \"" + path.string() + "\": not a file");
    return std::nullopt;
  }
  const auto bytes = std::filesystem::file_size(path, ec);
  // The limit is 8388608 bytes, and a file of exactly that size is still read. If the size cannot
  // be found, the read below decides.
  if (!ec && bytes > kMaxFileBytes) {
    engine::Log::Error("FileService: \"" + path.string() + "\" is " + std::to_string(bytes) +
                       " bytes; the limit is " + std::to_string(kMaxFileBytes));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Copying an empty buffer sets the fail state on text, not on in, so an empty file yields an
  // empty string and no error.
  if (!in || in.bad()) {
    engine::Log::Error("FileService: cannot read \"" + path.string() + "\"");
    return std::nullopt;
  }
  return text.str();
}

bool FileService::WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  // The result is not checked here: if the folder cannot be made, opening the temporary file below
  // fails and is logged.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Placed beside the target so that the rename stays within one folder and swaps the finished
  // file in.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out now, so that a write error such as a full disk shows before the old
    // file is replaced.
    out.flush();
    if (!out) {
      engine::Log::Error("FileService: cannot write \"" + path.string() + "\"");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built first, because the remove below reuses ec.
    engine::Log::Error("FileService: cannot write \"" + path.string() + "\": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
