/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local x/y, worked out
 * when asked for and not when an input changes. rect() runs Sync, which asks the parent for its
 * rect() and so brings the ancestors up to date first. Sync compares the transform with what it
 * saw last time to decide which is newer, the local position or the anchored one. The layout
 * setters sync before the write, so a pending outside move is absorbed under the old values, and
 * again after it.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// With equal anchors the parent's size cancels out and sizeDelta_ is the whole size. With anchors
// 0.25 and 0.75, a parent 800 wide and a delta of -20, the width is 800 * 0.5 - 20 = 380.
Vec2 RectTransform::ComputeSize(const Rect& parentRect) const {
  return parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

// The pivot also picks the point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give
// 0.4 of the parent's size.
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

// Without a parent RectTransform the result is an empty rectangle at the origin, so the anchors
// have no effect: the size is sizeDelta_ and the reference point is zero.
Rect RectTransform::ParentRect() {
  Transform* parent = transform().parent();
  if (!parent) return {};
  RectTransform* parentRect = parent->gameObject().GetComponent<RectTransform>();
  return parentRect ? parentRect->rect() : Rect{};
}

void RectTransform::Sync() {
  const Transform* parent = transform().parent();
  if (Canvas* canvas = gameObject().GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    canvas->ApplyScreenLayout();  // calls DriveAsRoot
  } else {
    // Cleared here so that an object which stops being a root canvas returns to anchor layout.
    rootDriven_ = false;
  }
  // Read after the canvas call above, so that a position set there is seen.
  Vec3 local = transform().localPosition();
  const Vec2 cur(local.x, local.y);
  if (rootDriven_) {
    size_ = rootSize_;
    synced_ = true;
    lastRef_ = Vec2(0.0f);
    lastLocal_ = cur;
    lastParent_ = parent;
    anchored_ = cur;
    return;
  }
  const Rect parentRect = ParentRect();
  size_ = ComputeSize(parentRect);
  const Vec2 ref = AnchorReference(parentRect);
  Vec2 want = cur;
  if (!synced_) {
    // On the first sync there is nothing to compare with, so the transform's position stands and
    // the anchored position is derived from it.
    anchored_ = cur - ref;
  } else {
    const bool reparented = parent != lastParent_;
    const bool moved = cur != lastLocal_;
    // A move made under the old layout is relative to the old reference point; after a
    // re-parent with the local position changed (world position kept) the local value wins.
    if (moved) anchored_ = cur - (reparented ? ref : lastRef_);
    // If the parent's growth shifts the reference from 400 to 500 while the anchored position is
    // -50, the local position goes from 350 to 450.
    if ((ref != lastRef_ || reparented) && !(moved && reparented)) want = ref + anchored_;
  }
  if (want != cur) {
    local.x = want.x;
    local.y = want.y;
    transform().setLocalPosition(local);
  }
  synced_ = true;
  lastRef_ = ref;
  // Stores the position just written, not the one read, or the next sync would take our own write
  // for an outside move.
  lastLocal_ = want;
  lastParent_ = parent;
}

void RectTransform::Refresh() {
  Sync();
}

void RectTransform::DriveAsRoot(Vec2 size) {
  rootDriven_ = true;
  pivot_ = Vec2(0.5f);
  rootSize_ = size;
}

Vec2 RectTransform::anchoredPosition() {
  Sync();
  return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  Sync();
  if (rootDriven_) return;  // a root canvas places itself
  anchored_ = v;
  const Vec2 want = lastRef_ + v;
  Vec3 local = transform().localPosition();
  local.x = want.x;
  local.y = want.y;
  transform().setLocalPosition(local);
  lastLocal_ = want;
}

void RectTransform::setAnchorMin(Vec2 v) {
  Sync();
  anchorMin_ = v;
  Sync();
}

void RectTransform::setAnchorMax(Vec2 v) {
  Sync();
  anchorMax_ = v;
  Sync();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Sync();
}

void RectTransform::setPivot(Vec2 v) {
  Sync();
  pivot_ = v;
  Sync();
}

void RectTransform::setSizeDelta(Vec2 v) {
  Sync();
  sizeDelta_ = v;
  Sync();
}

Vec2 RectTransform::offsetMin() {
  return anchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() {
  return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

void RectTransform::setOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  const Vec2 anchored = anchored_ + offset * (Vec2(1.0f) - pivot_);
  setSizeDelta(sizeDelta_ - offset);
  setAnchoredPosition(anchored);
}

void RectTransform::setOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  const Vec2 anchored = anchored_ + offset * pivot_;
  setSizeDelta(sizeDelta_ + offset);
  setAnchoredPosition(anchored);
}

// Solves ComputeSize for the delta: a size of 300 across anchors 0 to 1 of a parent 800 wide needs
// -500.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) return;
  const Rect parentRect = ParentRect();
  Vec2 delta = sizeDelta_;
  delta[axis] = size - parentRect.size()[axis] * (anchorMax_[axis] - anchorMin_[axis]);
  setSizeDelta(delta);
}

Rect RectTransform::rect() {
  Sync();
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint(Vec3(r.x, r.y, 0.0f)), t.TransformPoint(Vec3(r.x, r.y + r.height, 0.0f)),
          t.TransformPoint(Vec3(r.x + r.width, r.y + r.height, 0.0f)),
          t.TransformPoint(Vec3(r.x + r.width, r.y, 0.0f))};
}

Rect RectTransform::worldRect() {
  const auto corners = GetWorldCorners();
  Vec2 lo(corners[0]), hi(corners[0]);
  for (const Vec3& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 p) {
  // Straight-on view: solve world.xy = M * (u, v, 0, 1) for (u, v), whatever the depth.
  const Mat4& m = transform().localToWorldMatrix();
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // A flattened matrix has no inverse; the infinite point then fails the upper bound test in
  // Rect::Contains.
  if (std::abs(det) < 1e-12f) return Vec2(std::numeric_limits<float>::infinity());
  const Vec2 q = p - Vec2(m[3][0], m[3][1]);
  return Vec2((d * q.x - b * q.y) / det, (a * q.y - c * q.x) / det);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) {
  // ScreenToLocal does not sync by itself. rect() is evaluated before the argument, so the matrix
  // is read after the local position has been updated.
  return rect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace engine
