/*
 * Samples a quadratic curve and hands the points to a line renderer. DrawLine also queries physics
 * for enemies and boxes around each sample and can place the marker, while DrawFeverLine redraws
 * the curve and leaves the target lists as they were. Both store the three control points first,
 * because SamplePoints reads them from the members, and both go through ShowCurve, which also
 * refreshes the launch direction. RemoveLine resets points, line and lists but keeps that
 * direction.
 */
#include "game/effects/bezier_curve_3_point_line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/elements/box_view_controller.h"

namespace {

// 1 shifted left by the layer index, the count taken modulo 32 (a missing layer, -1, gives
// bit 31).
std::int32_t MaskOf(const char* layer) {
  const int index = engine::Layers::NameToLayer(layer);
  // The cast turns -1 into all one bits, which the mask cuts to 31; layer 8 stays 8 and yields the
  // mask 256.
  const auto shift = static_cast<unsigned>(index) & 31u;
  return static_cast<std::int32_t>(1u << shift);
}

engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) {
  return a + (b - a) * engine::Clamp(t, 0.0f, 1.0f);
}

// The view on the first collider overlapping the sphere; null (an empty entry) when that
// collider has none. False when nothing overlaps.
template <class View>
bool FirstTarget(engine::Vec3 centre, std::int32_t mask, View*& view) {
  const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(
      centre, BezierCurve3PointLineRenderer::kTargetRadius, static_cast<std::uint32_t>(mask));
  if (found.empty()) return false;
  // Only the first collider found counts, so a second one in the same sphere is not listed for
  // this sample.
  view = found.front()->gameObject().GetComponent<View>();
  return true;
}

}  // namespace

void BezierCurve3PointLineRenderer::Init() {
  if (lineRenderer) lineRenderer->SetWidth(0.0f);
  if (indicator) indicator->gameObject().SetActive(false);
  SetIndicatorScale(1.0f);
  enemyLayerMask = MaskOf("Enemy");
  boxLayerMask = MaskOf("Boxes");
}

void BezierCurve3PointLineRenderer::SetIndicatorScale(float val) {
  if (indicator) indicator->startSize = engine::Vec2(val, val);
}

engine::Vec3 BezierCurve3PointLineRenderer::CalculateQuadraticBezierPoint(float t) const {
  // For points (0,0), (1,2), (2,0) and t = 0.5, a is (0.5,1) and b is (1.5,1), so the result is
  // (1,1): the curve is pulled toward point2 without reaching it.
  const engine::Vec3 a = Lerp(point1, point2, t);
  const engine::Vec3 b = Lerp(point2, point3, t);
  return Lerp(a, b, t);
}

std::vector<engine::Vec3> BezierCurve3PointLineRenderer::SamplePoints() const {
  std::vector<engine::Vec3> points;
  if (vertexCount < 1) {
    // A step of 1 / 0 (or a negative one) would never reach the end.
    points = {CalculateQuadraticBezierPoint(0.0f), CalculateQuadraticBezierPoint(1.0f)};
    return points;
  }
  const float step = 1.0f / static_cast<float>(vertexCount);
  // With vertexCount 4 the step of 0.25 gives t = 0, 0.25, 0.5, 0.75 and 1, so five points for
  // four segments.
  for (float t = 0.0f; t <= 1.0f; t += step) points.push_back(CalculateQuadraticBezierPoint(t));
  return points;
}

void BezierCurve3PointLineRenderer::ShowCurve(const std::vector<engine::Vec3>& points) {
  if (lineRenderer) lineRenderer->SetPositions(points);
  if (points.size() >= 2) {
    const engine::Vec3 first = points[1] - points[0];
    const float length = glm::length(first);
    // Two equal points have no direction, so the previous one stays instead of a division by zero.
    if (length > 0.0f) lastCalculatedLaunchDirection = first / length;
  }
}

void BezierCurve3PointLineRenderer::DrawLine(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                                             engine::Vec3 indicatorNormal, bool drawIndicator) {
  if (lineRenderer) lineRenderer->SetWidth(kAimWidth);
  point1 = p1;
  point2 = p2;
  point3 = p3;
  hitEnemies = std::make_shared<std::vector<EnemyViewController*>>();
  hitBoxes = std::make_shared<std::vector<BoxViewController*>>();
  const std::vector<engine::Vec3> points = SamplePoints();
  for (const engine::Vec3& p : points) {
    EnemyViewController* enemy = nullptr;
    // A collider without the view still adds a null entry, so readers of the lists have to test
    // each pointer.
    if (FirstTarget(p, enemyLayerMask, enemy)) hitEnemies->push_back(enemy);
    BoxViewController* box = nullptr;
    if (FirstTarget(p, boxLayerMask, box)) hitBoxes->push_back(box);
  }
  ShowCurve(points);
  // Without drawIndicator the marker is not touched and keeps the visibility and place it had.
  if (drawIndicator && indicator) {
    engine::GameObject& marker = indicator->gameObject();
    marker.SetActive(true);
    marker.transform().setPosition(p3);
    marker.transform().setUp(indicatorNormal);
  }
}

void BezierCurve3PointLineRenderer::DrawFeverLine(engine::Vec3 p1, engine::Vec3 p2,
                                                  engine::Vec3 p3) {
  if (indicator) indicator->gameObject().SetActive(false);
  if (lineRenderer) lineRenderer->SetWidth(kFeverWidth);
  point1 = p1;
  point2 = p2;
  point3 = p3;
  ShowCurve(SamplePoints());
}

void BezierCurve3PointLineRenderer::RemoveLine() {
  if (indicator) indicator->gameObject().SetActive(false);
  point1 = point2 = point3 = engine::Vec3(0.0f);
  if (lineRenderer) {
    lineRenderer->setPositionCount(0);
    lineRenderer->SetWidth(0.0f);
  }
  hitEnemies->clear();
  hitBoxes->clear();
}
