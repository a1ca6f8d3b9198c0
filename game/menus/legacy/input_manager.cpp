/*
 * Sends a screen position through the hub's OnSwipe event, either from a finger press or from a
 * test key. The finger listeners exist only while the component is enabled, and the keys are
 * polled each frame.
 */
#include "game/menus/legacy/input_manager.h"

#include "engine/input/input.h"
#include "game/menus/legacy/vl_player_events.h"

namespace {
using FingerListener = engine::Input::FingerListener;
}

void InputManager::Awake() {
  _instance = this;
}

void InputManager::OnDestroy() {
  // A later Awake may have replaced the instance, and that one must not be cleared.
  if (_instance == this) _instance = nullptr;
}

void InputManager::OnEnable() {
  engine::Input::AddListener(engine::FingerPhase::Down,
                             FingerListener(this, &InputManager::OnFingerDown));
  engine::Input::AddListener(engine::FingerPhase::Update,
                             FingerListener(this, &InputManager::OnFingerSet));
  engine::Input::AddListener(engine::FingerPhase::Up,
                             FingerListener(this, &InputManager::OnFingerUp));
}

// Each removal names the same phase and method as its counterpart in OnEnable; a listener added
// there needs its match here.
void InputManager::OnDisable() {
  engine::Input::RemoveListener(engine::FingerPhase::Down,
                                FingerListener(this, &InputManager::OnFingerDown));
  engine::Input::RemoveListener(engine::FingerPhase::Update,
                                FingerListener(this, &InputManager::OnFingerSet));
  engine::Input::RemoveListener(engine::FingerPhase::Up,
                                FingerListener(this, &InputManager::OnFingerUp));
}

void InputManager::Update() {
  const float width = static_cast<float>(engine::Input::screenWidth());
  // Halved as an integer before the conversion: a width of 1081 gives 540.
  const float half = static_cast<float>(engine::Input::screenWidth() / 2);
  // The keys stand for places along the x axis with y at 0: F and A the left edge, S the middle, D
  // the full width.
  if (engine::Input::GetKeyDown("f")) VLPlayerEvents::OnSwipe.Invoke({0.0f, 0.0f});
  if (engine::Input::GetKeyDown("a")) VLPlayerEvents::OnSwipe.Invoke({0.0f, 0.0f});
  if (engine::Input::GetKeyDown("s")) VLPlayerEvents::OnSwipe.Invoke({half, 0.0f});
  if (engine::Input::GetKeyDown("d")) VLPlayerEvents::OnSwipe.Invoke({width, 0.0f});
}

// The event goes out on the press itself, with no movement needed.
void InputManager::OnFingerDown(const engine::Finger& finger) {
  VLPlayerEvents::OnSwipe.Invoke(finger.screenPosition);
}

void InputManager::OnFingerSet(const engine::Finger&) {}
void InputManager::OnFingerUp(const engine::Finger&) {}
