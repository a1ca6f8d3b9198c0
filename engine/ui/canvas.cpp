/*
 * Fits a root canvas to the screen. The scale mode yields pixels per layout unit, the transform
 * takes that number as its scale, and the rectangle gets the screen size divided by it, so the two
 * multiply back to the full screen. Root status is worked out from the parent chain on each call,
 * so reparenting or disabling a canvas shows at the next query. Enabling and disabling the
 * component enter it in UiSystem and take it out again.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
  // The divisions and logarithms below need positive sizes, so anything else falls back to one
  // pixel per unit.
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  const float t = Clamp01(match);
  // Blending logarithms lets opposite ratios cancel: double width and half height at match 0.5
  // give exp2(1 + (-1 - 1) * 0.5) = 1, where a plain average would give 1.25.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  }
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    // No early exit: each enabled canvas found higher up replaces the previous one, so the topmost
    // wins.
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  }
  return root;
}

RectTransform* Canvas::rectTransform() {
  RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt : gameObject().AddComponent<RectTransform>();
}

void Canvas::ApplyScreenLayout() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const float s = scaleFactor();
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  Transform& t = transform();
  // Only write on change: every write dirties the whole UI tree's cached matrices.
  const Vec3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
  if (t.position() != position) t.setPosition(position);
  if (t.rotation() != Identity()) t.setRotation(Identity());
  Vec3 parentScale(1.0f);
  if (t.parent()) parentScale = t.parent()->lossyScale();
  for (int i = 0; i < 3; ++i) {
    if (parentScale[i] == 0.0f) parentScale[i] = 1.0f;  // a flattened parent: nothing to undo
  }
  // Dividing by the parent's world scale cancels it: with s = 2 under a parent scaled by 4, the
  // local scale becomes 0.5.
  const Vec3 scale(s / parentScale.x, s / parentScale.y, 1.0f / parentScale.z);
  if (t.localScale() != scale) t.setLocalScale(scale);
  rt->DriveAsRoot(screen / s);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  UiSystem::AddCanvas(this, liveSlot_);
}

void Canvas::OnDisable() {
  UiSystem::RemoveCanvas(liveSlot_);
}

}  // namespace engine
