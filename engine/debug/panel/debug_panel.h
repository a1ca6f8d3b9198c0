#pragma once

union SDL_Event;

namespace engine {

// The debug options panel over the game: Dear ImGui on the window's OpenGL context, drawn
// after the screen overlay, listing DebugOptions (see DebugPanelLayout). F1 (a scripted "f1"
// key too) shows and hides it; on a touch screen a small button in the top-right corner does.
// Hidden, it costs one key test a frame and one comparison per window event (on a touch
// screen it draws its button, nothing else), and builds nothing until first needed. While it has the pointer, presses on it never reach the game's
// fingers. Its edits reach the options as option input events, applied in the next frame's
// input phase exactly as a script's are, so an open panel leaves a run's trace unchanged.
class DebugPanel {
 public:
  // Needs the GL renderer's window (visible or offscreen): false, logged, without one.
  static bool Install(bool open);
  // Frees the ImGui context and its GL objects; call while the GL context lives.
  static void Uninstall();
  static bool installed();
  static bool visible();
  static void SetVisible(bool on);

  // True when the event belongs to the panel and must not reach the game.
  static bool FilterEvent(const SDL_Event& event);
};

}  // namespace engine
