#pragma once
#include <functional>
#include <string>

namespace engine {

// Process-wide facts and switches of the running application.
class Application {
 public:
  static const std::string& productName();  // "Ropeswarm"
  static const std::string& identifier();
  static const std::string& version();  // from the CMake project

  static int targetFrameRate();  // -1: platform default
  static void setTargetFrameRate(int fps);
  static bool vSync();
  static void setVSync(bool on);
  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool on);

  // Folder for the store, the log, analytics and screenshots. Defaults to
  // $XDG_DATA_HOME/ropeswarm (or ~/.local/share/ropeswarm); created on first use.
  static const std::string& persistentDataPath();
  static void setPersistentDataPath(std::string path);
  // Root of the shipped content (templates, sounds, fonts).
  static const std::string& contentPath();
  static void setContentPath(std::string path);

  static bool isPaused();
  static bool isHeadless();
  static void setHeadless(bool headless);

  // Pause / resume notifications for engine modules (components get OnApplicationPause).
  static int AddPauseListener(std::function<void(bool)> fn);
  static void RemovePauseListener(int id);
  static void NotifyPause(bool paused);

  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  static void OpenURL(const std::string& url);
};

}  // namespace engine
