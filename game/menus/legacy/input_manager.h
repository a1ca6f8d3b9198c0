#pragma once
#include "engine/core/component.h"
#include "engine/input/finger.h"

// Turns finger presses and the test keys F, A, S and D into the hub's swipe event.
class InputManager : public engine::Component {
 public:
  static InputManager* instance() { return _instance; }

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerSet(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline InputManager* _instance = nullptr;
};
