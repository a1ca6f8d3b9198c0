#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class RectTransform;
}

// An idle motion that draws the eye to a button: a small circle once a second and a gentle
// pulse, until the component is destroyed.
class RandomButtonMovement : public engine::Component {
 public:
  void StartAnimation();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine RandomMoveRoutine();
  engine::Routine ScaleRoutine();
  bool _move = true;
  engine::RectTransform* _rect = nullptr;
};
