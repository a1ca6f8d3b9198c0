#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

// Draws the ballistic path of a body launched from this object's position at speed
// `velocity`, elevation `angle` and heading `axisRotation` (degrees in the ground plane from +x
// toward +z): sampled every `minStep` of horizontal distance, cut at the first collider, and
// marked on the ground by `projection`, which slides under the end point at its own height.
//
// A speed of 0 (or one that is not finite) and an elevation of +-90 degrees have no horizontal
// extent, and the arc formula divides by zero for them: the line then shows the straight
// fall from the launch point, sampled every `minStep` downward and cut at the first collider
// the same way, and the launch direction is straight up (+90 with some speed) or down.
class LaunchArcRenderer : public engine::Component {
 public:
  using ColliderHitEvent = engine::UiEvent<engine::GameObject*>;

  engine::LineRenderer* lineRenderer = nullptr;
  float velocity = 0.0f;
  float angle = 0.0f;
  std::int32_t resolution = 10;  // editor-set, not used
  float minStep = 0.1f;
  std::int32_t Limit = 500;
  float g = 0.0f;
  float radianAngle = 0.0f;
  // Raised with the object of the collider that cut the curve. Always holds a handler that
  // does nothing, so raising it never needs a test.
  static ColliderHitEvent& OnColliderHit();
  std::uint32_t layerMask = 0;  // editor-set, not used by the collision test
  float axisRotation = 0.0f;
  float axisRadian = 0.0f;
  std::string groundProjectionTemplate;  // resource path of the ground marker
  engine::GameObject* projection = nullptr;
  bool shouldDraw = false;
  engine::Vec3 lastCalculatedLaunchDirection{0.0f, 0.0f, 1.0f};
  float maxDistance = 0.0f;  // not used

  // Draws from the next frame on, every frame, with this speed and heading.
  void UpdateRenderArc(float v, float axisAngle);
  // Stops drawing: an empty line and a hidden marker.
  void RemoveRenderArc();
  engine::Vec3 GetLaunchDiretion();
  // The end of the drawn curve; this object's position while nothing is drawn.
  engine::Vec3 GetLastPoint() const;

  // The point at horizontal distance d along the heading, with the refreshed angles.
  engine::Vec3 ArcPoint(engine::Vec3 origin, float d) const;
  // Whether speed and elevation give a curve with horizontal extent.
  bool HasArc() const;
  // One drawing as the per-frame step makes it.
  void RenderArc();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  const char* typeName() const override { return "LaunchArcRenderer"; }

 private:
  std::vector<engine::Vec3> points_;
};
