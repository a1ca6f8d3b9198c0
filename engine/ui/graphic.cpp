/*
 * Gives drawn UI elements their rectangle, a root canvas lookup, a default hit test and an alpha
 * fade that CrossFadeAlpha sets up and Update advances until it reaches its target.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() {
  RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt : gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) found = c;
  }
  return found;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Setting at once also cancels a running fade, and it keeps a zero duration out of the division
  // in Update.
  if (duration <= 0.0f) {
    fadeAlpha_ = alpha;
    fading_ = false;
    return;
  }
  // Starting from the current value avoids a jump: a fade interrupted at 0.4 carries on from 0.4.
  fadeFrom_ = fadeAlpha_;
  fadeTo_ = alpha;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
}

bool Graphic::HitTestLocal(Vec2 localPoint) {
  return rectTransform()->rect().Contains(localPoint);
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Graphic::Update() {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float t = Clamp01(fadeElapsed_ / fadeDuration_);
  fadeAlpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
  if (t >= 1.0f) fading_ = false;
}

}  // namespace engine
