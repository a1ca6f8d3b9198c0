/*
 * Owns the single SDL window and its OpenGL context, and keeps Screen in step with the drawable
 * size. Create either sets up both or undoes its work and reports why; Destroy tears them down in
 * reverse. PollEvents handles quitting, pausing and resizing itself before offering each event to
 * the filter and then the listeners. SwapBuffers shows the frame and, outside the browser, applies
 * vsync and the frame-rate cap.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
struct State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  bool minimised = false;
  // Differs from both values SwapBuffers asks for, 0 and 1, so the first swap always sets the
  // interval.
  int swapInterval = -2;  // unknown
  int nextListener = 1;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;
  std::function<bool(const SDL_Event&)> filter;
  std::chrono::steady_clock::time_point lastSwap{};
};
State& S() {
  // Never destroyed: the installed renderer asks for the window from static destructors.
  static auto* s = new State();
  return *s;
}

void RefreshScreenSize() {
  // Uses drawable pixels, which can outnumber window units on high-DPI displays. With no window
  // both are 0, which Screen raises to 1.
  Screen::SetSize(Window::drawableWidth(), Window::drawableHeight());
}
}  // namespace

bool Window::Create(const WindowOptions& options, std::string* error) {
  State& s = S();
  auto fail = [&](std::string why) {
    if (error) *error = why;
    Log::Error("Window: " + why);
    return false;
  };
  // An existing window is kept as it is and the new options are ignored.
  if (s.window) return true;
  // SDL reads the driver hint when video starts, so it is set only while video is not yet running.
  if (options.offscreen && !SDL_WasInit(SDL_INIT_VIDEO))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL counts these initialisations, so the failure paths below and Destroy each match this with
  // one SDL_QuitSubSystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("SDL video: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
  // WebGL 2: OpenGL ES 3.0 (the shaders get their GLSL ES header when they load).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  // GL attributes have to be set before the window and context are created, as SDL uses them at
  // that point.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own framebuffer
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  const std::string title = options.title.empty() ? Application::productName() : options.title;
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, options.width), std::max(1, options.height), flags);
  if (!s.window) {
    // The message is copied before cleaning up, because later SDL calls may replace it.
    const std::string why = std::string("cannot create a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    const std::string why =
        std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  s.offscreen = options.offscreen;
  // A new context does not inherit the interval set on an earlier one, so it is marked unknown
  // again.
  s.swapInterval = -2;
  s.lastSwap = std::chrono::steady_clock::now();
  RefreshScreenSize();
  return true;
}

void Window::Destroy() {
  State& s = S();
  if (!s.window) return;
  // The context goes before the window it was made for. Clearing both pointers makes a second
  // Destroy do nothing.
  SDL_GL_DeleteContext(s.context);
  SDL_DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::exists() {
  return S().window != nullptr;
}
bool Window::offscreen() {
  return S().offscreen;
}
SDL_Window* Window::sdlWindow() {
  return S().window;
}

int Window::width() {
  int w = 0, h = 0;
  if (S().window) SDL_GetWindowSize(S().window, &w, &h);
  return w;
}
int Window::height() {
  int w = 0, h = 0;
  if (S().window) SDL_GetWindowSize(S().window, &w, &h);
  return h;
}
int Window::drawableWidth() {
  int w = 0, h = 0;
  if (S().window) SDL_GL_GetDrawableSize(S().window, &w, &h);
  return w;
}
int Window::drawableHeight() {
  int w = 0, h = 0;
  if (S().window) SDL_GL_GetDrawableSize(S().window, &w, &h);
  return h;
}

void Window::Resize(int width, int height) {
  if (!S().window) return;
  SDL_SetWindowSize(S().window, std::max(1, width), std::max(1, height));
  // Updates Screen at once, so code running before the next PollEvents does not have to wait for
  // the resize event.
  RefreshScreenSize();
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  const int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

void Window::SetEventFilter(std::function<bool(const SDL_Event&)> filter) {
  S().filter = std::move(filter);
}

void Window::PollEvents() {
  // Does nothing while neither SDL video nor events are running, as when no window was made.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_EVENTS)) return;
  State& s = S();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        Runtime::Get().SetApplicationPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Runtime::Get().SetApplicationPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
          RefreshScreenSize();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          // Remembers that minimising caused the pause. SDL also reports a restore when a
          // maximised window returns to normal size, and that must not resume the application.
          s.minimised = true;
          Runtime::Get().SetApplicationPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && s.minimised) {
          s.minimised = false;
          Runtime::Get().SetApplicationPaused(false);
        }
        break;
      default:
        break;
    }
    // Comes after the switch, so a filter that returns true keeps the event from the listeners but
    // cannot block quitting, pausing or resizing.
    if (s.filter && s.filter(e)) continue;
    // A copy for each event, so a listener may add or remove listeners while it runs; changes take
    // effect from the next event.
    const auto listeners = s.listeners;
    for (const auto& [id, fn] : listeners) fn(e);
  }
}

void Window::SwapBuffers() {
  State& s = S();
  if (!s.window) return;
#ifdef __EMSCRIPTEN__
  // The browser shows the frame when control returns to it and runs the next one on its
  // display refresh: no swap interval to set, no waiting here.
  SDL_GL_SwapWindow(s.window);
  return;
#endif
  // An offscreen window never waits for the display, whatever the vsync setting.
  const int wanted = Application::vSync() && !s.offscreen ? 1 : 0;
  if (wanted != s.swapInterval) {
    if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted)
      Log::Warning("Window: vsync is not available");
    // Stored even when the call failed, so an unsupported interval is tried and warned about once
    // rather than every frame.
    s.swapInterval = wanted;
  }
  SDL_GL_SwapWindow(s.window);
  const int fps = Application::targetFrameRate();
  if (!s.offscreen && fps > 0) {
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    const auto due = s.lastSwap + frame;
    const auto now = std::chrono::steady_clock::now();
    // At 50 fps a frame is 20 ms. With the last swap at 100 ms the next is due at 120: arriving at
    // 112 sleeps until 120. Arriving at 125 does not sleep but still records 120, so the next is
    // due at 140 and the pace holds; arriving at 145 records 145.
    if (now < due) std::this_thread::sleep_until(due);
    // Behind by more than a frame: start counting afresh instead of racing to catch up.
    s.lastSwap = now > due + frame ? now : due;
  } else {
    // Kept current while no cap applies, so switching one on later measures from the latest swap.
    s.lastSwap = std::chrono::steady_clock::now();
  }
}

}  // namespace engine
