#pragma once
#include "engine/core/component.h"
#include "game/views/animation/player_animation_state.h"

namespace engine {
class Animator;
}
class IkController;
class PlayerAnimationController;

// One state of the character's animation state machine. The state finds its machine on its
// own object and the animator and hand IK on the child named "Avatar" when it is created.
class BaseAnimationState : public engine::Component {
 public:
  // Found when the state is created; a state added before its machine finds it on first use.
  PlayerAnimationController* AnimationController();
  engine::Animator* Animator() const { return animator_; }
  IkController* GetIkController() const { return ikController_; }

  virtual PlayerAnimationState Type() const = 0;
  void Awake() override;
  virtual void ActivateState() { isActive = true; }
  virtual void DeactivateState() { isActive = false; }

  bool isActive = false;

 protected:
  // Plays `state` on layer 0 from its start unless layer 0 is in it already.
  void PlayIfNotAlready(const char* state);
  // Points the right hand at `target` with full weight.
  void RightIkTo(engine::Transform* target);
  void SetLeftWeight(float weight);
  // Both hands back to the animation; their IK targets stay.
  void SetBothWeightsZero();
  void SetBallShown(bool shown);

 private:
  PlayerAnimationController* animationController_ = nullptr;
  engine::Animator* animator_ = nullptr;
  IkController* ikController_ = nullptr;
};
