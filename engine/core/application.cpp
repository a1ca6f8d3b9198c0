/*
 * Keeps the application's process-wide settings and flags in one static object behind static
 * accessors. Frame rate, vsync, multi-touch and the quit request are only stored here and take
 * effect through whoever reads them; NotifyPause also calls the registered listeners. The state
 * has no lock, so use from several threads needs synchronising by the callers.
 */
#include "engine/core/application.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/version.h"

#ifndef RS_DEFAULT_CONTENT_DIR
#define RS_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {
struct AppState {
  int targetFrameRate = -1;
  bool vSync = true;
  bool multiTouch = true;
  bool paused = false;
  bool headless = false;
  bool quit = false;
  std::string dataPath;
  std::string contentPath = RS_DEFAULT_CONTENT_DIR;
  int nextListener = 1;
  std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};
// Built on the first call, so static initialisers elsewhere can use it whatever order they run in.
AppState& S() {
  static AppState s;
  return s;
}

std::string DefaultDataPath() {
  namespace fs = std::filesystem;
  // An empty variable counts as unset. XDG_DATA_HOME=/data gives /data/ropeswarm; without it HOME
  // is tried, then the temporary folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "ropeswarm").string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "ropeswarm").string();
  }
  return (fs::temp_directory_path() / "ropeswarm").string();
}
}  // namespace

const std::string& Application::productName() {
  static const std::string name = "Ropeswarm";
  return name;
}
const std::string& Application::identifier() {
  static const std::string id = "com.ropeswarm.game";
  return id;
}
const std::string& Application::version() {
  static const std::string v = kVersion;
  return v;
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::vSync() { return S().vSync; }
void Application::setVSync(bool on) { S().vSync = on; }
bool Application::multiTouchEnabled() { return S().multiTouch; }
void Application::setMultiTouchEnabled(bool on) { S().multiTouch = on; }

const std::string& Application::persistentDataPath() {
  auto& s = S();
  // The default is worked out only if no path has been set by now, and setting an empty path
  // brings it back.
  if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
  std::error_code ec;
  // Runs on each call, so a folder deleted meanwhile is made again; an existing one is no error.
  // On failure the path is still returned, and the caller's own file access will fail.
  std::filesystem::create_directories(s.dataPath, ec);
  if (ec) Log::Error("Cannot create the data folder " + s.dataPath + ": " + ec.message());
  return s.dataPath;
}
void Application::setPersistentDataPath(std::string path) { S().dataPath = std::move(path); }
const std::string& Application::contentPath() { return S().contentPath; }
void Application::setContentPath(std::string path) { S().contentPath = std::move(path); }

bool Application::isPaused() { return S().paused; }
bool Application::isHeadless() { return S().headless; }
void Application::setHeadless(bool headless) { S().headless = headless; }

int Application::AddPauseListener(std::function<void(bool)> fn) {
  // Ids count up from 1 and aren't handed out again after a removal, so a stale id can't remove a
  // newer listener.
  const int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(fn));
  return id;
}
void Application::RemovePauseListener(int id) {
  std::erase_if(S().listeners, [id](const auto& e) { return e.first == id; });
}
void Application::NotifyPause(bool paused) {
  // Set before the callbacks run, so a listener that asks isPaused() sees the new value.
  S().paused = paused;
  // Iterates over a copy because a listener may add or remove listeners, which would invalidate
  // the loop. One removed during the round is still called in it, and one added waits for the
  // next.
  const auto listeners = S().listeners;
  for (const auto& [id, fn] : listeners) fn(paused);
}

void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::ClearQuitRequest() { S().quit = false; }

void Application::OpenURL(const std::string& url) {
  // Only web addresses are handed on, and never through a shell.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Warning("OpenURL refused a non-web address: " + url);
    return;
  }
  Log::Info("OpenURL: " + url);
}

}  // namespace engine
