/*
 * Turns platform, script and injected input into per-frame finger, key and mouse state, kept in
 * one State behind S(). HandleSdlEvent and Inject append events to a queue; ProcessFrame, run by a
 * Runtime hook, drains it through Apply, which updates the state and sends Down and Up on the
 * spot. Fingers still on the screen then get their Update, and the lists behind fingers() and
 * touches() are rebuilt. Calls that read per-run state go through EnsureInstalled first, so
 * leftovers of an earlier run are dropped before use.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/list_snapshots.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/debug/debug_options.h"
#include "engine/input/key_names.h"

namespace engine {
namespace {

// Where a finger comes from; fingers of different sources never merge.
struct Source {
  // Mouse, Script and Injected pointers use id 0, so each of these kinds holds at most one finger
  // at a time.
  enum Kind { Mouse, Touch, Script, Injected } kind = Mouse;
  std::int64_t id = 0;  // SDL touch device and finger, folded
  friend bool operator==(const Source&, const Source&) = default;
};

// One queued input. `kind` decides which fields count: pointers use source and position, keys use
// key, mouse events use position and, for presses and releases, button; Button uses name, Option
// name and value.
struct Pending {
  enum Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    KeyTap,
    MouseDown,
    MouseUp,
    MouseMove,
    Pause,
    Resume,
    Button,
    Option
  } kind = PointerDown;
  Source source;
  Vec2 position{0.0f};
  std::int32_t key = 0;
  int button = 0;
  std::string name;
  double value = 0.0;
};

// A finger that is down now. It is looked up by source, since its index is handed out again after
// it lifts.
struct Tracked {
  Finger finger;
  Source source;
  bool intercepted = false;
  Vec2 framePosition{0.0f};  // at the end of the previous frame, for touch deltas
};

constexpr int kMouseButtons = 3;

struct State {
  // Indexed by FingerPhase: Down, Update, Up.
  std::vector<Input::FingerListener> listeners[3];
  Input::PointerInterceptor interceptor;
  Input::ButtonTapHandler tapHandler;

  std::vector<Pending> queue;
  std::vector<Pending> nextFrame;  // releases of scripted key taps
  // Sorted by finger index; PointerDown inserts in place.
  std::vector<Tracked> tracked;
  std::vector<Finger> fingers;
  std::vector<Touch> touches;

  std::set<std::int32_t> keysHeld, keysDown, keysUp;
  bool mouseHeld[kMouseButtons] = {}, mouseDown[kMouseButtons] = {}, mouseUp[kMouseButtons] = {};
  Vec2 mouse{0.0f};

  std::vector<InputScriptEntry> script;
  std::size_t scriptNext = 0;

  // A frame's working lists, kept so that a frame allocates nothing once they have grown.
  std::vector<Pending> frameEvents;
  std::vector<Touch> ended;
  std::vector<Source> walk;
  ListSnapshots<Input::FingerListener> deliveries;

  int width = 540;
  int height = 960;

  // Alive while our hook is registered: Runtime::Reset() drops the hook and with it the token.
  std::weak_ptr<int> hookToken;
  bool installedOnce = false;
};

State& S() {
  static State state;
  return state;
}

// Leaves ProcessFrame's working lists alone: a listener may call Reset while ProcessFrame is still
// iterating over them.
void ClearRunState(State& s) {
  for (auto& list : s.listeners) list.clear();
  s.queue.clear();
  s.nextFrame.clear();
  s.tracked.clear();
  s.fingers.clear();
  s.touches.clear();
  s.keysHeld.clear();
  s.keysDown.clear();
  s.keysUp.clear();
  std::fill(std::begin(s.mouseHeld), std::end(s.mouseHeld), false);
  std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
  std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
  s.script.clear();
  s.scriptNext = 0;
}

void ProcessFrame();

void EnsureInstalled() {
  State& s = S();
  if (!s.hookToken.expired()) return;
  // A hook that vanished means the runtime was reset: what we hold belongs to the old run.
  if (s.installedOnce) ClearRunState(s);
  s.installedOnce = true;
  // Only the hook's lambda keeps a lasting reference to the token. When the runtime destroys the
  // hook the token expires, and the next call here clears the old state and registers again.
  auto token = std::make_shared<int>(0);
  s.hookToken = token;
  Runtime::Get().AddHook(
      Phase::Input, [token] { ProcessFrame(); }, -1000);
}

// SDL mouse positions count down from the top edge, so y is flipped: with a height of 960, y 100
// becomes 860.
Vec2 FromTopLeft(float x, float y) {
  return Vec2(x, static_cast<float>(S().height) - y);
}

// The result points into `tracked` and holds only until an entry is inserted or erased. Callers
// that run listeners work on a copy or look the finger up again.
Tracked* FindTracked(const Source& source) {
  for (Tracked& t : S().tracked) {
    if (t.source == source) return &t;
  }
  return nullptr;
}

// With fingers 0 and 2 down, the next one gets 1.
int LowestFreeIndex() {
  int index = 0;
  for (;;) {
    const bool used = std::any_of(S().tracked.begin(), S().tracked.end(),
                                  [index](const Tracked& t) { return t.finger.index == index; });
    if (!used) return index;
    ++index;
  }
}

// `t` must be a copy, not an entry of `tracked`, because a listener may empty that list through
// Reset. A claimed finger stays away from the listeners even if the interceptor has been cleared
// since, so they get no Up for a Down that was withheld.
void Deliver(FingerPhase phase, const Tracked& t) {
  State& s = S();
  if (t.intercepted) {
    if (s.interceptor) s.interceptor(phase, t.finger.index, t.finger.screenPosition);
    return;
  }
  const auto listeners = s.deliveries.Take(s.listeners[static_cast<int>(phase)]);
  const Finger finger = t.finger;
  for (const auto& listener : listeners.items()) {
    if (listener) listener(finger);
  }
}

void PointerDown(const Pending& e) {
  State& s = S();
  // A source that is already down cannot go down twice.
  if (FindTracked(e.source)) return;
  // A finger turned away here is not tracked, so its later moves and its lift find no entry and do
  // nothing, even after the first finger has gone.
  if (!Application::multiTouchEnabled() && !s.tracked.empty()) return;
  Tracked t;
  t.source = e.source;
  t.finger.index = LowestFreeIndex();
  t.finger.screenPosition = t.finger.startScreenPosition = t.finger.lastScreenPosition = e.position;
  t.finger.isMouse = e.source.kind == Source::Mouse;
  t.finger.downFrame = Time::frameCount();
  t.framePosition = e.position;
  // This question is also the interceptor's Down notice, so Deliver is skipped below when it
  // claims the finger.
  t.intercepted = s.interceptor && s.interceptor(FingerPhase::Down, t.finger.index, e.position);
  auto at = std::lower_bound(s.tracked.begin(), s.tracked.end(), t.finger.index,
                             [](const Tracked& a, int i) { return a.finger.index < i; });
  at = s.tracked.insert(at, t);
  const Tracked copy = *at;
  if (!copy.intercepted) Deliver(FingerPhase::Down, copy);
}

void PointerUp(const Pending& e, std::vector<Touch>& ended) {
  State& s = S();
  Tracked* t = FindTracked(e.source);
  if (!t) return;
  t->finger.screenPosition = e.position;
  const Tracked copy = *t;
  // The erase invalidates `t`, so everything after it uses the copy.
  std::erase_if(s.tracked, [&](const Tracked& x) { return x.source == e.source; });
  // ProcessFrame builds touches from fingers still tracked, so a lift is recorded separately and
  // appended there. A finger that goes down and up within one frame shows up only as Ended.
  if (copy.source.kind != Source::Mouse) {
    ended.push_back({copy.finger.index, copy.finger.screenPosition,
                     copy.finger.screenPosition - copy.framePosition, TouchPhase::Ended});
  }
  Deliver(FingerPhase::Up, copy);
}

void TapButton(const std::string& name) {
  State& s = S();
  if (!s.tapHandler) {
    Log::Error("Input: cannot tap \"" + name + "\": no UI is listening for taps");
  } else if (!s.tapHandler(name)) {
    Log::Error("Input: cannot tap \"" + name + "\": no tappable UI object has that name");
  }
}

void Apply(const Pending& e, std::vector<Touch>& ended) {
  State& s = S();
  switch (e.kind) {
    case Pending::PointerDown:
      PointerDown(e);
      break;
    case Pending::PointerMove:
      // Several moves in one frame collapse into the last position, which the Update then reports.
      // Mouse motion without the left button down matches no finger and is dropped.
      if (Tracked* t = FindTracked(e.source)) t->finger.screenPosition = e.position;
      break;
    case Pending::PointerUp:
      PointerUp(e, ended);
      break;
    case Pending::KeyDown:
      // Only the change from up to held counts as a press. A key pressed and released within one
      // frame ends up in both keysDown and keysUp.
      if (s.keysHeld.insert(e.key).second) s.keysDown.insert(e.key);
      break;
    case Pending::KeyUp:
      if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
      break;
    case Pending::KeyTap: {
      if (s.keysHeld.insert(e.key).second) s.keysDown.insert(e.key);
      Pending release = e;
      release.kind = Pending::KeyUp;
      // Holding the release back a frame lets the key be seen as held: tapped on frame 10 while
      // up, it answers GetKeyDown on 10 and GetKeyUp on 11.
      s.nextFrame.push_back(release);
      break;
    }
    case Pending::MouseDown:
      s.mouse = e.position;
      // The button indexes the arrays unchecked; HandleSdlEvent queues only 0 to 2.
      if (!s.mouseHeld[e.button]) s.mouseDown[e.button] = true;
      s.mouseHeld[e.button] = true;
      break;
    case Pending::MouseUp:
      s.mouse = e.position;
      if (s.mouseHeld[e.button]) s.mouseUp[e.button] = true;
      s.mouseHeld[e.button] = false;
      break;
    case Pending::MouseMove:
      s.mouse = e.position;
      break;
    case Pending::Pause:
      Runtime::Get().SetApplicationPaused(true);
      break;
    case Pending::Resume:
      Runtime::Get().SetApplicationPaused(false);
      break;
    case Pending::Button:
      TapButton(e.name);
      break;
    case Pending::Option:
      DebugOptions::Set(e.name, e.value);
      break;
  }
}

// Translates one entry and appends it to `out`, which is the waiting queue for Inject and the
// current frame's list for the script. The entry's frame is not looked at here. An unknown key
// name is logged and adds nothing.
void QueueEntry(const InputScriptEntry& entry, Source::Kind sourceKind, std::vector<Pending>& out) {
  Pending p;
  p.source = Source{sourceKind, 0};
  p.position = entry.position;
  switch (entry.type) {
    case InputScriptEntry::Type::Down:
      p.kind = Pending::PointerDown;
      break;
    case InputScriptEntry::Type::Move:
      p.kind = Pending::PointerMove;
      break;
    case InputScriptEntry::Type::Up:
      p.kind = Pending::PointerUp;
      break;
    case InputScriptEntry::Type::Key:
    case InputScriptEntry::Type::KeyDown:
    case InputScriptEntry::Type::KeyUp: {
      const auto code = KeyCodeFromName(entry.key);
      if (!code) {
        Log::Error("Input: unknown key \"" + entry.key + "\"");
        return;
      }
      p.kind = entry.type == InputScriptEntry::Type::Key       ? Pending::KeyTap
               : entry.type == InputScriptEntry::Type::KeyDown ? Pending::KeyDown
                                                               : Pending::KeyUp;
      p.key = *code;
      break;
    }
    case InputScriptEntry::Type::Pause:
      p.kind = Pending::Pause;
      break;
    case InputScriptEntry::Type::Resume:
      p.kind = Pending::Resume;
      break;
    case InputScriptEntry::Type::Button:
      p.kind = Pending::Button;
      p.name = entry.name;
      break;
    case InputScriptEntry::Type::Option:
      p.kind = Pending::Option;
      p.name = entry.name;
      p.value = entry.value;
      break;
  }
  out.push_back(std::move(p));
}

void ProcessFrame() {
  State& s = S();
  // Down and up marks last one frame, so they go before new events are applied; held state carries
  // over.
  s.keysDown.clear();
  s.keysUp.clear();
  std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
  std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);

  // Last frame's key-tap releases come first, then the platform's events in arrival
  // order, then this frame's script entries.
  std::vector<Pending>& events = s.frameEvents;
  events.clear();
  events.insert(events.end(), std::make_move_iterator(s.nextFrame.begin()),
                std::make_move_iterator(s.nextFrame.end()));
  s.nextFrame.clear();
  events.insert(events.end(), std::make_move_iterator(s.queue.begin()),
                std::make_move_iterator(s.queue.end()));
  // From here on, whatever a listener injects lands in the emptied queue and waits for the next
  // frame, so `events` does not grow while it is being iterated.
  s.queue.clear();
  const std::int64_t frame = Time::frameCount();
  // Stops at the first entry that is not due, so entries must be in rising frame order: with
  // frames 3, 10, 5 the last one waits until frame 10.
  while (s.scriptNext < s.script.size() && s.script[s.scriptNext].frame <= frame) {
    QueueEntry(s.script[s.scriptNext++], Source::Script, events);
  }

  std::vector<Touch>& ended = s.ended;
  ended.clear();
  for (const Pending& e : events) Apply(e, ended);

  // Listeners may lift fingers (Reset) while we walk, so walk by source.
  std::vector<Source>& sources = s.walk;
  sources.clear();
  for (const Tracked& t : s.tracked) sources.push_back(t.source);
  for (const Source& source : sources) {
    Tracked* t = FindTracked(source);
    if (!t) continue;
    const Tracked copy = *t;
    Deliver(FingerPhase::Update, copy);
    // Looked up again because the listener may have removed the finger. Storing the position only
    // after delivery makes screenDelta() inside an Update the move since the previous one: down at
    // x 100 and now at 130 gives 30, then 135 gives 5.
    if (Tracked* again = FindTracked(source))
      again->finger.lastScreenPosition = copy.finger.screenPosition;
  }

  // Rebuilt after the listeners have run, so one that polls these lists during delivery still sees
  // the previous frame's.
  s.fingers.clear();
  s.touches.clear();
  for (Tracked& t : s.tracked) {
    s.fingers.push_back(t.finger);
    if (t.source.kind == Source::Mouse) continue;
    const Vec2 delta = t.finger.screenPosition - t.framePosition;
    TouchPhase phase = TouchPhase::Stationary;
    // Began wins over Moved: a finger that already moved in its first frame reports Began, with a
    // delta measured from where it touched down.
    if (t.finger.downFrame == frame) {
      phase = TouchPhase::Began;
    } else if (delta != Vec2(0.0f)) {
      phase = TouchPhase::Moved;
    }
    s.touches.push_back({t.finger.index, t.finger.screenPosition, delta, phase});
    // The base for the next frame's delta. It is separate from lastScreenPosition, which the
    // Update pass above has already advanced.
    t.framePosition = t.finger.screenPosition;
  }
  s.touches.insert(s.touches.end(), ended.begin(), ended.end());
}

// Gives the index used by the mouse arrays; -1 makes HandleSdlEvent drop the button.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Device 2 with finger 5 becomes 2 * 1000003 + 5 = 2000011. The arithmetic is unsigned, so large
// ids wrap instead of overflowing.
std::int64_t TouchSourceId(SDL_TouchID device, SDL_FingerID finger) {
  // Device ids are small; finger ids are per device.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(device) * 1000003u +
                                   static_cast<std::uint64_t>(finger));
}

// An unknown name reads as not pressed.
bool KeyState(const std::set<std::int32_t>& set, std::string_view name) {
  const auto code = KeyCodeFromName(name);
  return code && set.count(*code) != 0;
}

}  // namespace

void Input::AddListener(FingerPhase phase, FingerListener listener) {
  // Must come before the list is touched: after a runtime reset it clears the lists, and a
  // listener added earlier would be lost.
  EnsureInstalled();
  auto& list = S().listeners[static_cast<int>(phase)];
  if (std::find(list.begin(), list.end(), listener) == list.end())
    list.push_back(std::move(listener));
}

void Input::RemoveListener(FingerPhase phase, const FingerListener& listener) {
  EnsureInstalled();
  std::erase(S().listeners[static_cast<int>(phase)], listener);
}

void Input::SetPointerInterceptor(PointerInterceptor interceptor) {
  EnsureInstalled();
  S().interceptor = std::move(interceptor);
}

void Input::SetButtonTapHandler(ButtonTapHandler handler) {
  EnsureInstalled();
  S().tapHandler = std::move(handler);
}

const std::vector<Finger>& Input::fingers() {
  EnsureInstalled();
  return S().fingers;
}

const std::vector<Touch>& Input::touches() {
  EnsureInstalled();
  return S().touches;
}

bool Input::GetKey(std::string_view name) {
  EnsureInstalled();
  return KeyState(S().keysHeld, name);
}
bool Input::GetKeyDown(std::string_view name) {
  EnsureInstalled();
  return KeyState(S().keysDown, name);
}
bool Input::GetKeyUp(std::string_view name) {
  EnsureInstalled();
  return KeyState(S().keysUp, name);
}
bool Input::GetKey(std::int32_t keycode) {
  EnsureInstalled();
  return S().keysHeld.count(keycode) != 0;
}
bool Input::GetKeyDown(std::int32_t keycode) {
  EnsureInstalled();
  return S().keysDown.count(keycode) != 0;
}
bool Input::GetKeyUp(std::int32_t keycode) {
  EnsureInstalled();
  return S().keysUp.count(keycode) != 0;
}

bool Input::GetMouseButton(int button) {
  EnsureInstalled();
  // The range test has to stay ahead of the array access.
  return button >= 0 && button < kMouseButtons && S().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
  EnsureInstalled();
  return button >= 0 && button < kMouseButtons && S().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  EnsureInstalled();
  return button >= 0 && button < kMouseButtons && S().mouseUp[button];
}
Vec2 Input::mousePosition() {
  EnsureInstalled();
  return S().mouse;
}

// Positions become pixels on arrival, using the screen size of that moment, and then wait for
// ProcessFrame. A size change takes effect at once and does not alter positions already queued.
void Input::HandleSdlEvent(const SDL_Event& event) {
  EnsureInstalled();
  State& s = S();
  Pending p;
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return;
      p.kind = event.type == SDL_FINGERDOWN     ? Pending::PointerDown
               : event.type == SDL_FINGERMOTION ? Pending::PointerMove
                                                : Pending::PointerUp;
      p.source = Source{Source::Touch, TouchSourceId(f.touchId, f.fingerId)};
      // SDL gives touch positions as fractions from the top-left corner: y 0.25 with a height of
      // 960 becomes 720.
      p.position =
          Vec2(f.x * static_cast<float>(s.width), (1.0f - f.y) * static_cast<float>(s.height));
      s.queue.push_back(p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& m = event.button;
      if (m.which == SDL_TOUCH_MOUSEID) return;
      const int button = MouseButtonIndex(m.button);
      if (button < 0) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      p.kind = down ? Pending::MouseDown : Pending::MouseUp;
      p.button = button;
      p.position = FromTopLeft(static_cast<float>(m.x), static_cast<float>(m.y));
      s.queue.push_back(p);
      // The left button is queued twice, first as mouse state and then as a finger, so
      // GetMouseButton and mousePosition are already up to date when the finger's listeners run.
      if (button == 0) {
        p.kind = down ? Pending::PointerDown : Pending::PointerUp;
        p.source = Source{Source::Mouse, 0};
        s.queue.push_back(p);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return;
      p.kind = Pending::MouseMove;
      p.position = FromTopLeft(static_cast<float>(m.x), static_cast<float>(m.y));
      s.queue.push_back(p);
      p.kind = Pending::PointerMove;
      p.source = Source{Source::Mouse, 0};
      s.queue.push_back(p);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return;
      p.kind = event.type == SDL_KEYDOWN ? Pending::KeyDown : Pending::KeyUp;
      p.key = static_cast<std::int32_t>(event.key.keysym.sym);
      s.queue.push_back(p);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetScreenSize(event.window.data1, event.window.data2);
      }
      return;
    default:
      return;
  }
}

void Input::SetScreenSize(int width, int height) {
  // A rejected size leaves the previous one in force.
  if (width <= 0 || height <= 0) {
    Log::Warning("Input: ignored a screen size of " + std::to_string(width) + " x " +
                 std::to_string(height));
    return;
  }
  S().width = width;
  S().height = height;
}
int Input::screenWidth() {
  return S().width;
}
int Input::screenHeight() {
  return S().height;
}

void Input::SetScript(std::vector<InputScriptEntry> entries) {
  EnsureInstalled();
  S().script = std::move(entries);
  S().scriptNext = 0;
}

bool Input::scriptFinished() {
  EnsureInstalled();
  // Also true for an empty script. It turns true once the last entry has been taken, when the
  // release of a final key tap may still be waiting for the next frame.
  return S().scriptNext >= S().script.size();
}

void Input::Inject(const InputScriptEntry& entry) {
  EnsureInstalled();
  QueueEntry(entry, Source::Injected, S().queue);
}

void Input::Install() {
  EnsureInstalled();
}

void Input::Reset() {
  State& s = S();
  ClearRunState(s);
  s.interceptor = nullptr;
  s.tapHandler = nullptr;
  s.width = 540;
  s.height = 960;
  // Adds no second hook while the old one is alive, so ProcessFrame is not run twice a frame.
  EnsureInstalled();
}

}  // namespace engine
