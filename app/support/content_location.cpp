#include "app/support/content_location.h"

#include <filesystem>
#include <system_error>

#include "engine/core/application.h"

#ifndef RS_CONTENT_FROM_EXE
#define RS_CONTENT_FROM_EXE "../share/ropeswarm/content"
#endif

namespace app {
namespace {
namespace fs = std::filesystem;

// layers.json is read first at start-up; a folder without it cannot be the game's content.
bool IsContent(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "layers.json", ec);
}

fs::path Absolute(const fs::path& dir) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(dir, ec);
  return ec ? fs::absolute(dir, ec) : full;
}
}  // namespace

std::string LocateContent(const std::string& flagDir) {
  if (!flagDir.empty()) {
    std::error_code ec;
    if (!fs::is_directory(flagDir, ec)) return "--content: \"" + flagDir + "\" is not a folder";
    if (!IsContent(flagDir)) {
      return "--content: \"" + flagDir + "\" holds no game content (no layers.json)";
    }
    engine::Application::setContentPath(Absolute(flagDir).string());
    return {};
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path exeDir = exe.parent_path();
    for (const fs::path& candidate : {exeDir / RS_CONTENT_FROM_EXE, exeDir / "content"}) {
      if (IsContent(candidate)) {
        engine::Application::setContentPath(Absolute(candidate).string());
        return {};
      }
    }
  }
  // A build tree run from the checkout keeps the compiled-in source folder.
  return {};
}

}  // namespace app
