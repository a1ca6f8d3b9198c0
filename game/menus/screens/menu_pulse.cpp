/*
 * Runs an endless scale tween between the size captured in Awake and a multiple of it, restarted
 * on each enable.
 */
#include "game/menus/screens/menu_pulse.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/easing.h"

void MenuPulse::Awake() {
  baseScale_ = transform().localScale();
}

void MenuPulse::OnEnable() {
  tween_.Kill();
  transform().setLocalScale(baseScale_);
  // Yoyo plays each direction as its own loop, so one leg lasts half the period: 1.0 gives 0.5 s,
  // and anything under 0.02 gives 0.01 s.
  tween_ = engine::Tween::Scale(transform(), baseScale_ * scale, std::max(period, 0.02f) * 0.5f)
               .SetEase(engine::Ease::InOutSine)
               .SetLoops(-1, engine::LoopType::Yoyo)
               .SetUnscaled()
               .SetOwner(*this);
}

void MenuPulse::OnDisable() {
  tween_.Kill();
  transform().setLocalScale(baseScale_);
}
