#include "engine/debug/panel/debug_panel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/debug/panel/debug_panel_layout.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// After the input module's own hook, so this frame's keys are known.
constexpr int kInputHookOrder = -900;
constexpr int kMaxOwnedTouches = 8;
constexpr const char* kToggleButton = "Debug";

struct State {
  bool installed = false;
  bool visible = false;
  bool contextReady = false;
  bool contextFailed = false;
  bool touchButton = false;  // a touch screen was seen: the corner button is drawn
  bool toggleRequested = false;
  int inputHook = 0;
  int drawCallback = 0;
  // Where the panel and the corner button were drawn last frame (empty when not drawn).
  PanelRect panelRect, buttonRect;
  bool mouseOwned = false;
  bool mouseOnButton = false;  // the owned press began on the corner button
  struct OwnedTouch {
    SDL_FingerID id = 0;
    bool onButton = false;
  };
  OwnedTouch ownedTouches[kMaxOwnedTouches] = {};
  int ownedTouchCount = 0;
  DebugPanelLayout::Edit edit;
};

State& S() {
  static State state;
  return state;
}

void QueueEdit(const DebugOptions::Option& option, double value) {
  InputScriptEntry entry;
  entry.type = InputScriptEntry::Type::Option;
  entry.name = option.name;
  entry.value = value;
  Input::Inject(entry);
}

bool EnsureContext() {
  State& s = S();
  if (s.contextReady) return true;
  if (s.contextFailed) return false;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file written into the working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // The SDL back end turns on click-through on focus for the whole window; the game's own
  // window behaviour stays as it was.
  const char* hint = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  const std::string previous = hint ? hint : "";
  const bool ok = ImGui_ImplSDL2_InitForOpenGL(Window::sdlWindow(), SDL_GL_GetCurrentContext()) &&
                  ImGui_ImplOpenGL3_Init("#version 330 core");
  if (hint) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, previous.c_str());
  } else {
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  }
  if (!ok) {
    Log::Error("DebugPanel: Dear ImGui could not start on this OpenGL context");
    ImGui::DestroyContext();
    s.contextFailed = true;
    return false;
  }
  s.contextReady = true;
  return true;
}

void DrawFrame() {
  State& s = S();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (Window::offscreen()) {
    // Nothing shows the offscreen window: the frame is the renderer's surface.
    io.DisplaySize = ImVec2(static_cast<float>(Renderer::Get().screenWidth()),
                            static_cast<float>(Renderer::Get().screenHeight()));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  }
  ImGui::NewFrame();
  s.panelRect = {};
  s.buttonRect = {};
  if (s.visible) {
    bool open = true;
    s.panelRect = DebugPanelLayout::Draw(&open, s.edit);
    if (!open) s.toggleRequested = true;
  }
  if (s.touchButton) {
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8.0f, 8.0f), ImGuiCond_Always,
                            ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.5f);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration |
                                        ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("##DebugPanelToggle", nullptr, kFlags)) {
      // Drawn here, pressed through FilterEvent: a touch also arrives as a mouse click made up
      // by SDL, and one tap must toggle once.
      ImGui::Button(kToggleButton, ImVec2(56.0f, 32.0f));  // big enough for a fingertip
    }
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    s.buttonRect = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    ImGui::End();
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Draws only while there is something to draw: hidden on a screen without touch, the panel
// has no part in the frame at all.
void UpdateDrawCallback() {
  State& s = S();
  const bool wanted = s.installed && s.contextReady && (s.visible || s.touchButton);
  if (wanted && !s.drawCallback) {
    s.drawCallback = Renderer::Get().AddAfterOverlayCallback(DrawFrame);
  } else if (!wanted && s.drawCallback) {
    Renderer::Get().RemoveAfterOverlayCallback(s.drawCallback);
    s.drawCallback = 0;
    s.panelRect = {};
    s.buttonRect = {};
  }
}

void OnInput() {
  State& s = S();
  if (Input::GetKeyDown(static_cast<std::int32_t>(SDLK_F1))) s.toggleRequested = !s.toggleRequested;
  if (s.toggleRequested) {
    s.toggleRequested = false;
    DebugPanel::SetVisible(!s.visible);
  }
}

bool OverPanel(float x, float y) {
  const State& s = S();
  return s.panelRect.Contains(x, y) || s.buttonRect.Contains(x, y);
}

// A press and its release both on the corner button is a tap on it.
bool OnButton(float x, float y) {
  return S().buttonRect.Contains(x, y);
}

int OwnedTouchIndex(SDL_FingerID id) {
  const State& s = S();
  for (int i = 0; i < s.ownedTouchCount; ++i) {
    if (s.ownedTouches[i].id == id) return i;
  }
  return -1;
}

// Presses on the panel are its own, and so is the rest of that finger's life (its moves and
// its release), even when the panel closes before it lifts.
bool FilterTouch(const SDL_TouchFingerEvent& f, Uint32 type, bool drawing) {
  State& s = S();
  if (type == SDL_FINGERDOWN) {
    const float x = f.x * static_cast<float>(Window::width());
    const float y = f.y * static_cast<float>(Window::height());
    if (!drawing || !OverPanel(x, y) || s.ownedTouchCount == kMaxOwnedTouches) return false;
    s.ownedTouches[s.ownedTouchCount++] = {f.fingerId, OnButton(x, y)};
    return true;
  }
  const int i = OwnedTouchIndex(f.fingerId);
  if (i < 0) return false;
  if (type == SDL_FINGERUP) {
    const float x = f.x * static_cast<float>(Window::width());
    const float y = f.y * static_cast<float>(Window::height());
    if (s.ownedTouches[i].onButton && OnButton(x, y)) s.toggleRequested = true;
    s.ownedTouches[i] = s.ownedTouches[--s.ownedTouchCount];
  }
  return true;
}

}  // namespace

bool DebugPanel::FilterEvent(const SDL_Event& event) {
  State& s = S();
  if (!s.installed) return false;
  if (event.type == SDL_FINGERDOWN && event.tfinger.touchId != SDL_MOUSE_TOUCHID &&
      !s.touchButton && EnsureContext()) {
    s.touchButton = true;
    UpdateDrawCallback();
  }
  const bool drawing = s.drawCallback != 0;
  if (drawing) ImGui_ImplSDL2_ProcessEvent(&event);
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      return FilterTouch(event.tfinger, event.type, drawing);
    case SDL_MOUSEBUTTONDOWN:
      if (!drawing || event.button.which == SDL_TOUCH_MOUSEID) return false;
      if (s.mouseOwned ||
          OverPanel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) ||
          ImGui::GetIO().WantCaptureMouse) {
        s.mouseOwned = true;
        s.mouseOnButton =
            OnButton(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || !s.mouseOwned) return false;
      if (s.mouseOnButton &&
          OnButton(static_cast<float>(event.button.x), static_cast<float>(event.button.y)))
        s.toggleRequested = true;
      s.mouseOwned = false;
      s.mouseOnButton = false;
      return true;
    case SDL_MOUSEMOTION:
      return s.mouseOwned && event.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      // Typing into a field: the keys are the field's, not the game's shortcuts. Releases
      // always pass, so no game key stays held.
      return drawing && ImGui::GetIO().WantTextInput &&
             !(event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1);
    default:
      return false;
  }
}

bool DebugPanel::Install(bool open) {
  State& s = S();
  if (s.installed) {
    SetVisible(open);
    return true;
  }
  if (!Window::exists()) {
    Log::Warning("DebugPanel: no window to draw in (headless runs need --screenshot)");
    return false;
  }
  s = State{};
  s.installed = true;
  s.edit = QueueEdit;
  s.inputHook = Runtime::Get().AddHook(Phase::Input, OnInput, kInputHookOrder);
  Window::SetEventFilter(&DebugPanel::FilterEvent);
  if (SDL_GetNumTouchDevices() > 0 && EnsureContext()) s.touchButton = true;
  SetVisible(open);
  UpdateDrawCallback();
  return true;
}

void DebugPanel::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  Runtime::Get().RemoveHook(s.inputHook);
  Window::SetEventFilter({});
  if (s.drawCallback) Renderer::Get().RemoveAfterOverlayCallback(s.drawCallback);
  if (s.contextReady) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  s = State{};
}

bool DebugPanel::installed() {
  return S().installed;
}

bool DebugPanel::visible() {
  return S().visible;
}

void DebugPanel::SetVisible(bool on) {
  State& s = S();
  if (!s.installed) return;
  if (on && !EnsureContext()) on = false;
  s.visible = on;
  UpdateDrawCallback();
}

}  // namespace engine
