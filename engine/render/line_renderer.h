#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/live_list.h"

namespace engine {

// A polyline drawn as a flat ribbon that turns to face the camera, with a width and colour
// that run from the start values to the end values along the points. Points are world
// positions (or local to the object with useWorldSpace off). All lines go out in one draw.
class LineRenderer : public Component {
 public:
  LineRenderer() = default;
  ~LineRenderer() override;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; dropped points are lost.
  void setPositionCount(int count);
  void SetPosition(int index, Vec3 position);  // out of range: logged, ignored
  Vec3 GetPosition(int index) const;           // out of range: origin
  void SetPositions(const std::vector<Vec3>& positions);
  const std::vector<Vec3>& positions() const { return positions_; }
  // Whether every point is the same one (a line that draws nothing), found again only after
  // the points change.
  bool collapsed() const;

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f};
  bool useWorldSpace = true;

  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(Vec4 color) { startColor = endColor = color; }

  // World-space point i (applies the object's transform when useWorldSpace is off).
  Vec3 WorldPosition(int index) const;

  static const std::vector<LineRenderer*>& live() { return LiveList<LineRenderer>::items(); }

  const char* typeName() const override { return "LineRenderer"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<LineRenderer>;
  std::vector<Vec3> positions_;
  mutable std::int8_t collapsed_ = -1;  // -1: not known since the points changed
  int liveSlot_ = -1;
};

}  // namespace engine
