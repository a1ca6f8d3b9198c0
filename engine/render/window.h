#pragma once
#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title;  // the product name when empty
  int width = 540;    // portrait phone proportions
  int height = 960;
  bool resizable = true;
  // No display: SDL's offscreen video driver (EGL on Mesa). The GL renderer then draws into
  // its own framebuffer and nothing is shown.
  bool offscreen = false;
};

// The one SDL window and its OpenGL 3.3 core context. Created by the GL renderer; input and
// the app use it for events.
class Window {
 public:
  // Makes the window and context current. False with `error` set when it cannot.
  static bool Create(const WindowOptions& options, std::string* error = nullptr);
  static void Destroy();
  static bool exists();
  static bool offscreen();
  static SDL_Window* sdlWindow();

  // Size in window coordinates (what SDL reports for mouse and touch positions) and in
  // drawable pixels (what the renderer draws); they differ on high-density displays.
  static int width();
  static int height();
  static int drawableWidth();
  static int drawableHeight();
  static void Resize(int width, int height);

  // Every SDL event PollEvents takes goes to every listener, in the order they were added.
  static int AddEventListener(std::function<void(const SDL_Event&)> listener);
  static void RemoveEventListener(int id);
  // Asked about every event after the window's own handling and before the listeners: true
  // keeps it from them (a debug panel that has the pointer). One filter; an empty one clears.
  static void SetEventFilter(std::function<bool(const SDL_Event&)> filter);
  // Drains SDL's queue: a quit request calls Application::Quit, a resize updates the screen
  // size, minimising / restoring pauses / resumes the application; then the listeners.
  // Call once per frame in Phase::Input. Does nothing when SDL video is not running.
  static void PollEvents();

  // Shows the frame (vsync per Application::vSync) and, for a visible window, waits out the
  // rest of the frame for Application::targetFrameRate.
  static void SwapBuffers();
};

}  // namespace engine
