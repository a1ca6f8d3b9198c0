/*
 * Fades a canvas group by tweening its alpha, with one fade at a time held in `fade_`. Show and
 * Close both kill the old fade, build a new tween if there is a group, and pass it through
 * CompleteAnimation, which decides when the completion action runs. Menu calls both without an
 * action and times its own steps from the durations instead.
 */
#include "game/menus/menu_animation_controller.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"

void MenuAnimationController::Awake() {
  // This lookup replaces whatever the field held before.
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) {
    Dbg::LogWarning(this, "no CanvasGroup on \"" + gameObject().name() + "\": nothing to fade");
    return;
  }
  // Presses stay off from here until the first Show completes.
  canvasGroup->interactable = false;
}

void MenuAnimationController::Show(engine::Action OnAnimationComplete) {
  fade_.Kill();
  engine::Ref<MenuAnimationController> self(this);
  engine::Tween tween;
  if (canvasGroup) {
    canvasGroup->alpha = 0.0f;
    tween = engine::Tween::Value(0.0f, 1.0f, showAnimationDuration,
                                 [self](float v) {
                                   if (MenuAnimationController* c = self.get())
                                     c->OnAlphaChanged(v);
                                 })
                .SetEase(showTweenType)
                .SetUnscaled()
                .SetOwner(*this);
  }
  // A wrapper is passed even when the caller gave no action, because it is what turns presses on.
  // The caller's action runs first and may destroy this controller, so the handle is read only
  // after it.
  CompleteAnimation(tween, engine::Action::Lambda([self, OnAnimationComplete] {
                      if (OnAnimationComplete) OnAnimationComplete();
                      MenuAnimationController* c = self.get();
                      if (c && c->canvasGroup) c->canvasGroup->interactable = true;
                    }));
  // Kept so that the next Show or Close can kill it; without a canvas group this stores an empty
  // tween.
  fade_ = tween;
}

void MenuAnimationController::Close(engine::Action OnAnimationComplete) {
  fade_.Kill();
  engine::Ref<MenuAnimationController> self(this);
  engine::Tween tween;
  if (canvasGroup) {
    canvasGroup->interactable = false;
    // Starts at 1 whatever alpha an interrupted fade-in had reached, so a close takes its full
    // duration.
    tween = engine::Tween::Value(1.0f, 0.0f, closeAnimationDuration,
                                 [self](float v) {
                                   if (MenuAnimationController* c = self.get())
                                     c->OnAlphaChanged(v);
                                 })
                .SetEase(closeTweenType)
                .SetUnscaled()
                .SetOwner(*this);
  }
  CompleteAnimation(tween, std::move(OnAnimationComplete));
  fade_ = tween;
}

void MenuAnimationController::OnAlphaChanged(float value) {
  if (canvasGroup) canvasGroup->alpha = value;
}

void MenuAnimationController::CompleteAnimation(engine::Tween& tween,
                                                engine::Action OnTransitionComplete) {
  if (!OnTransitionComplete) return;
  if (tween.valid()) {
    tween.OnComplete([OnTransitionComplete] { OnTransitionComplete(); });
    return;
  }
  // Without a canvas group there is no tween to wait for, yet the action still runs later and not
  // inside Show or Close.
  ServiceLocator::GetService<Mono>().DelayedCallByFrame(1.0f, std::move(OnTransitionComplete));
}
