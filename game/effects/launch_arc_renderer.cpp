/*
 * Turns speed, elevation and heading into a polyline, tests its pieces by raycast and gives the
 * result to a line renderer. UpdateRenderArc and RemoveRenderArc switch shouldDraw, and Update
 * redraws each frame while it is set. RenderArc has to convert the angles to radians before HasArc
 * and ArcPoint run, since both read the cached values. points_ holds the latest polyline, from
 * which the launch direction and the marker position are taken.
 */
#include "game/effects/launch_arc_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
// Below this |cos| the elevation counts as vertical: at 90 degrees in single precision the
// cosine is about 4e-8, not 0.
constexpr float kVerticalCosine = 1e-6f;
// Each segment is tested from a little behind its start: a sample that lands on a surface
// would otherwise be missed by both segments that meet there (the next one starts inside).
constexpr float kSegmentOverlap = 1e-3f;

void IgnoreHit(engine::GameObject* /*hit*/) {}

// Every layer but "Ignore Raycast".
std::uint32_t DefaultRaycastLayers() {
  return engine::Layers::kAll & ~engine::Layers::GetMask({"Ignore Raycast"});
}

bool Finite(engine::Vec3 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

LaunchArcRenderer::ColliderHitEvent& LaunchArcRenderer::OnColliderHit() {
  // Built on the first call and shared by all arc renderers, so a listener hears the hits of every
  // one of them.
  static ColliderHitEvent event = [] {
    ColliderHitEvent e;
    e.AddListener(ColliderHitEvent::Listener(&IgnoreHit));
    return e;
  }();
  return event;
}

void LaunchArcRenderer::Awake() {
  lineRenderer = GetComponent<engine::LineRenderer>();
  // Only the size of the vertical gravity is kept, since ArcPoint supplies the minus sign. It is
  // read once, so a later change of the physics gravity does not reach g.
  g = std::abs(engine::Physics::gravity().y);
  if (groundProjectionTemplate.empty()) {
    Dbg::LogWarning(this, "no ground projection template: the arc is drawn without a marker");
    return;
  }
  projection = engine::Resources::CloneTemplate(groundProjectionTemplate);
  if (projection) projection->SetActive(false);
}

void LaunchArcRenderer::OnDestroy() {
  // The marker is a root object of its own; it goes with the arc.
  if (projection && !projection->destroyed()) engine::GameObject::Destroy(projection);
  projection = nullptr;
}

void LaunchArcRenderer::UpdateRenderArc(float v, float axisAngle) {
  velocity = v;
  axisRotation = axisAngle;
  shouldDraw = true;
}

void LaunchArcRenderer::RemoveRenderArc() {
  shouldDraw = false;
  if (lineRenderer) lineRenderer->setPositionCount(0);
  if (projection) projection->SetActive(false);
}

engine::Vec3 LaunchArcRenderer::GetLaunchDiretion() {
  const engine::Vec3 d = lastCalculatedLaunchDirection;
  Dbg::Log(this, "lcld (" + LogText(d.x) + ", " + LogText(d.y) + ", " + LogText(d.z) + ")");
  return lastCalculatedLaunchDirection;
}

engine::Vec3 LaunchArcRenderer::GetLastPoint() const {
  if (!lineRenderer || lineRenderer->positionCount() == 0) return transform().position();
  return lineRenderer->GetPosition(lineRenderer->positionCount() - 1);
}

void LaunchArcRenderer::Update() {
  if (shouldDraw) RenderArc();
}

bool LaunchArcRenderer::HasArc() const {
  return velocity != 0.0f && std::isfinite(velocity) &&
         std::abs(std::cos(radianAngle)) >= kVerticalCosine;
}

engine::Vec3 LaunchArcRenderer::ArcPoint(engine::Vec3 origin, float d) const {
  const float cosTheta = std::cos(radianAngle);
  // With velocity 10, g 10, an elevation of 45 degrees and d = 5, the rise is 5 and the drop 10 *
  // 25 / (2 * 100 * 0.5) = 2.5, so the point lies 2.5 above the origin.
  return engine::Vec3(origin.x + std::cos(axisRadian) * d,
                      origin.y + std::tan(radianAngle) * d +
                          g * d * d / (-2.0f * velocity * velocity * cosTheta * cosTheta),
                      origin.z + std::sin(axisRadian) * d);
}

void LaunchArcRenderer::RenderArc() {
  radianAngle = angle * kDegToRad;
  axisRadian = axisRotation * kDegToRad;
  const engine::Vec3 origin = transform().position();
  const bool arc = HasArc();
  const std::uint32_t mask = DefaultRaycastLayers();

  points_.clear();
  for (int i = 0; i < Limit; ++i) {
    // Multiplied from the index, not summed, so rounding does not build up; the defaults put the
    // last sample at 0.1 * 499 = 49.9.
    const float d = minStep * static_cast<float>(i);
    const engine::Vec3 next = arc ? ArcPoint(origin, d) : origin - engine::Vec3(0.0f, d, 0.0f);
    if (!Finite(next)) break;  // a curve this steep leaves the float range: draw what is left
    if (i == 0) {
      points_.push_back(next);
      continue;
    }
    const engine::Vec3 from = points_.back();
    const engine::Vec3 segment = next - from;
    const float length = glm::length(segment);
    engine::RaycastHit hit;
    // Two equal samples leave no direction to cast along, so the point is then added untested.
    const bool testable = length > 0.0f && std::isfinite(length);
    const engine::Vec3 dir = testable ? segment / length : engine::Vec3(0.0f);
    // The ray starts a little early and is longer by the same amount, so it still ends at next.
    if (testable && engine::Physics::Raycast(from - dir * kSegmentOverlap, dir,
                                             length + kSegmentOverlap, mask, hit)) {
      points_.push_back(hit.point);
      // Listeners run before this frame's line, direction and marker are set, so GetLastPoint
      // called from one still reads the earlier line.
      OnColliderHit().Invoke(hit.gameObject);
      break;
    }
    points_.push_back(next);
  }

  if (lineRenderer) lineRenderer->SetPositions(points_);
  if (points_.size() >= 2) {
    const engine::Vec3 first = points_[1] - points_[0];
    const float length = glm::length(first);
    if (!arc) {
      // The fallback samples run downward even for a launch straight up, so the direction comes
      // from the sine instead: 90 degrees with some speed gives up, -90 or no speed gives down.
      const bool up = velocity != 0.0f && std::isfinite(velocity) && std::sin(radianAngle) > 0.0f;
      lastCalculatedLaunchDirection = up ? engine::axis::kUp : -engine::axis::kUp;
    } else if (length > 0.0f) {  // a step of 0 samples one point over and over
      lastCalculatedLaunchDirection = first / length;
    }
  }
  if (projection && !points_.empty()) {
    projection->SetActive(true);
    engine::Transform& marker = projection->transform();
    const engine::Vec3 end = points_.back();
    marker.setPosition(engine::Vec3(end.x, marker.position().y, end.z));
  }
}
