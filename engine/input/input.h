#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/input/finger.h"
#include "engine/input/input_script.h"
#include "engine/math/math.h"

union SDL_Event;

namespace engine {

// Touch, mouse and keyboard input. Platform events are queued as they arrive and turned into
// finger events during Phase::Input of the next frame: Down when a finger touches, Update once
// per frame for every finger on the screen (moving or not, also on its Down frame), Up when it
// lifts. The mouse's left button acts as a finger. With Application::multiTouchEnabled() off
// only the first finger is tracked; later ones are ignored until they lift.
//
// Listeners are per-run: Runtime::Reset() drops them with the fingers, keys and script. The
// pointer interceptor and the button-tap handler belong to engine modules and survive it.
class Input {
 public:
  using FingerListener = Callback<void(const Finger&)>;
  // Asked first on every Down; answering true claims the finger: its Down, Update and Up then
  // go only to the interceptor.
  using PointerInterceptor = std::function<bool(FingerPhase, int finger, Vec2 position)>;
  // Taps the UI object with the given name; false when there is no such tappable object.
  using ButtonTapHandler = std::function<bool(const std::string& name)>;

  // Adding a listener twice keeps one copy; lists are copied before each pass.
  static void AddListener(FingerPhase phase, FingerListener listener);
  static void RemoveListener(FingerPhase phase, const FingerListener& listener);
  static void SetPointerInterceptor(PointerInterceptor interceptor);
  static void SetButtonTapHandler(ButtonTapHandler handler);

  // Fingers on the screen now, by index.
  static const std::vector<Finger>& fingers();
  // Raw touches of this frame (not the mouse), including those that ended this frame.
  static const std::vector<Touch>& touches();
  static int touchCount() { return static_cast<int>(touches().size()); }
  static Touch GetTouch(int i) { return touches().at(static_cast<std::size_t>(i)); }

  // Keys by name ("space", "k") or SDL keycode: held, went down this frame, went up this frame.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetKey(std::int32_t keycode);
  static bool GetKeyDown(std::int32_t keycode);
  static bool GetKeyUp(std::int32_t keycode);

  // Mouse buttons 0 left, 1 right, 2 middle; position in screen pixels, origin bottom-left.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();

  // SDL touch, mouse, keyboard and window-size events. Mouse events that SDL makes up from
  // touches, and touches it makes up from the mouse, are ignored: the real source counts once.
  static void HandleSdlEvent(const SDL_Event& event);
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  // Replaces the script; its entries are applied on their frames (earlier ones at once).
  static void SetScript(std::vector<InputScriptEntry> entries);
  static bool scriptFinished();
  // Applies one entry on the next input phase, whatever its frame says; for bots and tools.
  // Pointer entries drive a finger of their own, apart from the script's.
  static void Inject(const InputScriptEntry& entry);

  // Hooks the frame's input phase; every call above does it when needed.
  static void Install();
  // Forgets everything, module hooks and screen size included; for tests.
  static void Reset();
};

}  // namespace engine
