#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// A rectangle in some 2D space: position of its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The layout of a UI object: a rectangle placed relative to the parent's rectangle by anchors
// (fractions of the parent's size), a pivot (fraction of its own size), an anchored position
// (pivot offset from the anchor reference point) and a size delta (size beyond the anchors'
// span). It drives the object's engine::Transform: the local x/y position is the anchor
// reference point plus the anchored position, so the normal transform hierarchy carries the
// rectangles to the screen. Under a screen-space Canvas world units are screen pixels.
//
// Writing the transform's local position directly moves the rectangle as well (the anchored
// position follows it). When the parent's rectangle changes size the anchored position is
// kept and the local position moves.
class RectTransform : public Component {
 public:
  const char* typeName() const override { return "RectTransform"; }

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition();
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  // Corners' offsets from the anchor corners (left-bottom, right-top), for stretched layouts.
  Vec2 offsetMin();
  Vec2 offsetMax();
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Sets the size along one axis (0 x, 1 y) whatever the anchors span.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in this object's local space, relative to its pivot.
  Rect rect();
  // Corners in world space (screen pixels under a screen-space canvas): lower-left,
  // upper-left, upper-right, lower-right.
  std::array<Vec3, 4> GetWorldCorners();
  // Axis-aligned bounds of the world corners.
  Rect worldRect();
  // Whether a world-space point (screen pixels, z ignored) lies inside the rectangle.
  bool ContainsScreenPoint(Vec2 screenPoint);
  // A world point in this rectangle's local space (the inverse of the transform, z = 0 plane).
  Vec2 ScreenToLocal(Vec2 screenPoint);

  // Brings the local position up to date with the parent's rectangle; the readers above do it
  // themselves. Called for every UI object once a frame before drawing.
  void Refresh();

  // Driven by a root canvas: sets the rectangle to the given size around the pivot without
  // looking at a parent.
  void DriveAsRoot(Vec2 size);

 private:
  Vec2 ComputeSize(const Rect& parentRect) const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  Rect ParentRect();
  void Sync();

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchored_{0.0f};

  // State of the last sync, to tell external moves and parent changes apart.
  bool synced_ = false;
  bool rootDriven_ = false;
  Vec2 rootSize_{0.0f};
  Vec2 size_{0.0f};
  Vec2 lastRef_{0.0f};
  Vec2 lastLocal_{0.0f};
  const Transform* lastParent_ = nullptr;
};

}  // namespace engine
