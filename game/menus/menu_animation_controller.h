#pragma once
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
}

// Fades the canvas group on its own object in and out on unscaled time, so menus animate
// while the game is frozen. The group takes no presses until a fade-in has finished.
class MenuAnimationController : public engine::Component {
 public:
  float showAnimationDuration = 0.2f;
  engine::Ease showTweenType = engine::Ease::OutSine;
  float closeAnimationDuration = 0.2f;
  engine::Ease closeTweenType = engine::Ease::OutSine;
  engine::CanvasGroup* canvasGroup = nullptr;

  // A new fade stops the one still running, so a quick hide-and-show cannot leave the group
  // at the alpha of whichever fade happened to step last.
  void Show(engine::Action OnAnimationComplete = {});
  void Close(engine::Action OnAnimationComplete = {});
  void OnAlphaChanged(float value);
  float GetShowAnimationDuration() const { return showAnimationDuration; }
  float GetCloseAnimationDuration() const { return closeAnimationDuration; }

  void Awake() override;
  const char* typeName() const override { return "MenuAnimationController"; }

 private:
  // Runs `OnTransitionComplete` when `tween` completes, or at the end of this frame when
  // there is no tween; nothing when it is absent.
  void CompleteAnimation(engine::Tween& tween, engine::Action OnTransitionComplete);
  engine::Tween fade_;
};
