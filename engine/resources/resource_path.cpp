/*
 * Turns resource paths into files under the resource folder and reads them whole. A path is first
 * checked as plain text, then joined with each extension in turn, and the file found is compared
 * with the folder again after symbolic links are resolved. Failures come back as an empty result
 * or false with a message, and nothing is logged here. ReadResourceText chains the two steps,
 * while ReadResourceFile alone checks size and readability but not location.
 */
#include "engine/resources/resource_path.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/application.h"

namespace engine {
namespace {
constexpr std::size_t kMaxPathLength = 1024;
// Templates, texts and programs in content are kilobytes; a file past this is damaged or hostile
// and is refused unread rather than parsed into hundreds of megabytes of values.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

// Returns false so that a check can set its message and leave in one statement. Callers that don't
// want the text pass null.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Accepts "" and a dot followed by ASCII letters or digits, such as ".json". "json", "." and
// ".tar.gz" are refused, and so is anything with a slash, which would otherwise add segments after
// the path was checked.
bool IsValidExtension(std::string_view ext) {
  if (ext.empty()) return true;
  if (ext.front() != '.' || ext.size() < 2) return false;
  for (char c : ext.substr(1)) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// True when `inner` lies inside `outer`; both canonical.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Compares whole path components, not characters, so /data/Resources2 is not inside
  // /data/Resources. Equal paths count as inside.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}
}  // namespace

bool IsValidResourcePath(std::string_view path, std::string* error) {
  if (path.empty()) return Fail(error, "the path is empty");
  if (path.size() > kMaxPathLength) return Fail(error, "the path is too long");
  // Joining an absolute path with operator/ would drop the root on its left and use the absolute
  // path alone.
  if (path.front() == '/') return Fail(error, "absolute paths are not allowed");
  for (char c : path) {
    if (c == '\\') return Fail(error, "backslashes are not allowed");
    if (c == ':') return Fail(error, "':' is not allowed");
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there and be taken for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      return Fail(error, "control characters are not allowed");
    }
  }
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "a/" start becomes 2,
  // the segment is empty and the path is refused. "a/b" yields "a" and "b" and leaves through the
  // break.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) return Fail(error, "empty path segments are not allowed");
    if (segment == "." || segment == "..") {
      std::string message(1, '\'');
      message.append(segment).append("' segments are not allowed");
      return Fail(error, message);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::filesystem::path ResourcesRoot() {
  return std::filesystem::path(Application::contentPath()) / "Resources";
}

std::optional<std::filesystem::path> ResolveResourceFile(std::string_view path,
                                                         const std::vector<std::string>& extensions,
                                                         std::string* error) {
  namespace fs = std::filesystem;
  std::string why;
  if (!IsValidResourcePath(path, &why)) {
    Fail(error, "invalid resource path: " + why);
    return std::nullopt;
  }
  const fs::path root = ResourcesRoot();
  std::error_code ec;
  // Both sides of the later IsInside test must be canonical, as the root itself may be reached
  // through a link. This also fails when the folder doesn't exist.
  const fs::path canonicalRoot = fs::canonical(root, ec);
  if (ec) {
    Fail(error, "the resource folder " + root.string() + " is missing");
    return std::nullopt;
  }
  std::string tried;
  for (const std::string& ext : extensions) {
    if (!IsValidExtension(ext)) continue;  // a caller's mistake, never a file name
    // The extension is appended, never substituted: "a.b" with ".json" looks for "a.b.json".
    const fs::path candidate = root / (std::string(path) + ext);
    if (!tried.empty()) tried += ", ";
    tried += candidate.string();
    // Follows links and is false for folders and missing files, so those just move on to the next
    // extension.
    if (!fs::is_regular_file(candidate, ec)) continue;
    const fs::path real = fs::canonical(candidate, ec);
    // An existing file that leads outside ends the search with an error instead of falling through
    // to a later extension.
    if (ec || !IsInside(real, canonicalRoot)) {
      Fail(error, candidate.string() + " leads outside the resource folder");
      return std::nullopt;
    }
    // Returns the joined path, not the canonical one, so later messages show the name under the
    // resource folder.
    return candidate;
  }
  Fail(error, "no such file (looked for " + (tried.empty() ? std::string("nothing") : tried) + ")");
  return std::nullopt;
}

std::optional<std::string> ReadResourceFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  // The limit is 16 MiB, or 16777216 bytes. A file of exactly that size is still read.
  if (size > kMaxFileSize) {
    error = file.string() + " is too large (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input stream, not `text`: an empty file sets the fail bit on `text`, as no character
  // was inserted, yet it is a valid result and returns "". A file that couldn't be opened fails
  // here.
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return std::move(text).str();
}

std::optional<std::string> ReadResourceText(std::string_view path, const std::string& extension,
                                            std::string& error) {
  const auto file = ResolveResourceFile(path, {extension}, &error);
  if (!file) return std::nullopt;
  return ReadResourceFile(*file, error);
}

}  // namespace engine
