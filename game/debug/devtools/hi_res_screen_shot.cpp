/*
 * Captures the screen at a list of sizes and writes each one to a PNG with a time-stamped name. A
 * key press or a request sets one flag; LateUpdate sees it and runs TakeShot, which goes through
 * the sizes and clears the flag.
 */
#include "game/debug/devtools/hi_res_screen_shot.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/debug/debug_options.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

namespace {
constexpr int kMaxSide = 16384;

// The name itself when it is free, else the first free "<stem>_<n>.png".
std::string FreeName(const std::string& path) {
  // With an error_code, exists returns false on failure instead of throwing, so a path that cannot
  // be checked counts as free.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return path;
  // Cuts the four characters of ".png", so the path must end in it: a taken "a.png" becomes
  // "a_2.png", then "a_3.png".
  const std::string stem = path.substr(0, path.size() - 4);
  for (int n = 2;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + ".png";
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}
}  // namespace

std::string HiResScreenShot::ScreenShotName(int width, int height) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  return engine::Application::persistentDataPath() + "/ScreenshotCapture/screen_" +
         std::to_string(width) + "x" + std::to_string(height) + "_" + stamp + ".png";
}

std::vector<std::string> HiResScreenShot::TakeShot() {
  std::vector<std::string> written;
  for (std::size_t i = 0; i < resWidth.size(); ++i) {
    // Widths and heights are paired by index, so the first width without a height ends the loop;
    // surplus heights are ignored.
    if (i >= resHeight.size()) {
      engine::Log::Error("HiResScreenShot: resWidth has more entries than resHeight");
      break;
    }
    const int w = resWidth[i];
    const int h = resHeight[i];
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      engine::Log::Error("HiResScreenShot: size " + std::to_string(w) + "x" + std::to_string(h) +
                         " skipped: each side must be 1 to " + std::to_string(kMaxSide));
      continue;
    }
    const std::string path = FreeName(ScreenShotName(w, h));
    if (!engine::Renderer::Get().SaveScreenshot(path, w, h)) continue;  // logged
    engine::Log::Info("Took screenshot to: " + path);
    written.push_back(path);
  }
  // Cleared even if sizes were skipped or failed; otherwise LateUpdate would try again every
  // frame.
  takeHiResShot = false;
  return written;
}

void HiResScreenShot::Start() {
  // The button's callback holds this component's pointer, which is why OnDestroy has to remove the
  // option.
  engine::DebugOptions::Add(
      engine::DebugOptions::Action(kOption, "Screenshot", [this] { TakeHiResShot(); }));
}

void HiResScreenShot::OnDestroy() {
  engine::DebugOptions::Remove(kOption);
}

void HiResScreenShot::LateUpdate() {
  takeHiResShot = takeHiResShot || engine::Input::GetKeyDown("k");
  if (takeHiResShot) TakeShot();
}
