#pragma once
// Resource paths ("Prefabs/PlayerNew", "LevelData/leveldata1") name files under
// <content>/Resources. They come from content and tools, so they are checked before they
// touch the file system: a resource path can never reach a file outside that folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Checks the shape of a resource path: relative, '/'-separated, non-empty segments, no "."
// or ".." segment, no backslash, control character or ':'. False with `error` set otherwise.
bool IsValidResourcePath(std::string_view path, std::string* error = nullptr);

// The folder resource paths are relative to: Application::contentPath() + "/Resources".
std::filesystem::path ResourcesRoot();

// Maps a resource path to an existing regular file under ResourcesRoot(), trying the
// extensions in order ("" tries the path as written). Symbolic links that lead outside
// the folder are refused too. Logs nothing: callers log one message with `error`.
std::optional<std::filesystem::path> ResolveResourceFile(std::string_view path,
                                                         const std::vector<std::string>& extensions,
                                                         std::string* error = nullptr);

// Reads a resolved resource file whole (64 MiB at most: content files are far smaller).
std::optional<std::string> ReadResourceFile(const std::filesystem::path& file, std::string& error);

// Resolves `path` + `extension` as above and reads the file whole.
std::optional<std::string> ReadResourceText(std::string_view path, const std::string& extension,
                                            std::string& error);

}  // namespace engine
