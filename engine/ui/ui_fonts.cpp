/*
 * Finds, loads and caches the fonts that UI texts ask for by name. Get checks the name, picks a
 * bake height for the wanted pixel size and loads each pair of name and height at most once. Names
 * that fail are remembered, so later requests return null without touching the disk or logging
 * again.
 */
#include "engine/ui/ui_fonts.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/font.h"

namespace engine {
namespace {

// Must stay ascending, because Get takes the first height that is large enough, and kBakeCount
// must match its length.
constexpr float kBakeHeights[] = {24.0f, 48.0f, 96.0f, 144.0f};
constexpr int kBakeCount = 4;

struct Cache {
  std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::set<std::string, std::less<>> failed;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Font names come from content: only plain file names, never a way out of the folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.' || c == ' ';
    if (!ok) return false;
  }
  // Single dots inside a name pass, so "a.b" is accepted and "a..b" is not.
  return name.find("..") == std::string_view::npos;
}

std::filesystem::path FileOf(std::string_view name) {
  return std::filesystem::path(Application::contentPath()) / "fonts" / (std::string(name) + ".ttf");
}

}  // namespace

const float* UiFonts::bakeHeights(int& count) {
  count = kBakeCount;
  return kBakeHeights;
}

std::shared_ptr<Font> UiFonts::Get(std::string_view name, float pixelHeight) {
  Cache& cache = TheCache();
  if (cache.failed.contains(name)) return nullptr;
  if (!IsPlainName(name)) {
    Log::Error("UI font \"" + std::string(name) +
               "\" refused: a font is named by its file name in fonts/");
    cache.failed.emplace(name);
    return nullptr;
  }
  // Starts at the largest bake for sizes beyond them all. For 100 pixels the limit is 85, so 96 is
  // chosen; for 200 it is 170, so 144 stays.
  int level = kBakeCount - 1;
  for (int i = 0; i < kBakeCount; ++i) {
    // A little downscaling looks better than upscaling a smaller bake.
    if (kBakeHeights[i] >= pixelHeight * 0.85f) {
      level = i;
      break;
    }
  }
  const auto key = std::make_pair(std::string(name), level);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  const std::filesystem::path file = FileOf(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Error("UI font \"" + std::string(name) + "\" not found in fonts/");
    cache.failed.emplace(name);
    return nullptr;
  }
  std::shared_ptr<Font> font = Font::Load(file.string(), kBakeHeights[level]);
  if (!font) {
    // Blocks the name at every height, including bakes already cached, until ClearCache.
    cache.failed.emplace(name);  // Font::Load logged why
    return nullptr;
  }
  cache.fonts.emplace(key, font);
  return font;
}

std::string UiFonts::BoldNameFor(std::string_view name) {
  constexpr std::string_view kRegular = "-Regular";
  // The strict comparison leaves a bare "-Regular" unchanged, as there would be no family name
  // left.
  if (name.size() > kRegular.size() && name.ends_with(kRegular)) {
    std::string bold(name.substr(0, name.size() - kRegular.size()));
    bold += "-Bold";
    std::error_code ec;
    if (std::filesystem::is_regular_file(FileOf(bold), ec)) return bold;
  }
  return std::string(name);
}

// Forgetting the failures too lets a font file added since then be found.
void UiFonts::ClearCache() {
  TheCache().fonts.clear();
  TheCache().failed.clear();
}

}  // namespace engine
