#pragma once
#include "engine/core/component.h"

namespace engine {
class Animator;
}
class LerpTo;

// Hand goals for the animator's IK pass: each hand follows a smoothing proxy (a LerpTo) with
// a weight that eases toward its target weight.
class IkController : public engine::Component {
 public:
  LerpTo* leftHandTarget = nullptr;  // editor-set proxies
  float TargetLeftHandWeight = 0.0f;
  LerpTo* rightHandTarget = nullptr;
  float TargetRightHandWeight = 0.0f;

  // The transforms the proxies follow.
  engine::Transform* LeftHandTarget() const;
  void SetLeftHandTarget(engine::Transform* target);
  engine::Transform* RightHandTarget() const;
  void SetRightHandTarget(engine::Transform* target);

  float currentLeftHandWeight() const { return _currentLeftHandWeight; }
  float currentRightHandWeight() const { return _currentRightHandWeight; }

  // The IK pass: hand goals from the proxies, with the current weights.
  void OnAnimatorIK();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* typeName() const override { return "IkController"; }

 private:
  float _currentLeftHandWeight = 0.0f;
  float _currentRightHandWeight = 0.0f;
  engine::Animator* _animator = nullptr;
  int listener_ = 0;
};
