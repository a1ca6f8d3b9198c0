#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine
class BoxViewController;
class EnemyViewController;

// An aiming line along the quadratic Bezier curve through a start, a control and an end point,
// with a particle marker at the end; the aiming line also lists the enemies and boxes it
// passes through (once per sample point that touches one, so a target can be listed several
// times). The fever line is the same curve drawn thicker, without marker or targets. Init must
// run before the first DrawLine for the target layers to be known.
class BezierCurve3PointLineRenderer : public engine::Component {
 public:
  static constexpr float kTargetRadius = 0.35f;
  static constexpr float kAimWidth = 0.08f;
  static constexpr float kFeverWidth = 0.15f;

  engine::Vec3 point1{0.0f};
  engine::Vec3 point2{0.0f};
  engine::Vec3 point3{0.0f};
  engine::LineRenderer* lineRenderer = nullptr;  // editor-set
  std::int32_t vertexCount = 12;
  engine::ParticleSystem* indicator = nullptr;  // editor-set
  engine::Vec3 lastCalculatedLaunchDirection{0.0f, 0.0f, 1.0f};
  std::int32_t enemyLayerMask = 0;
  std::int32_t boxLayerMask = 0;

  void Init();
  void SetIndicatorScale(float val);
  void DrawLine(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, engine::Vec3 indicatorNormal,
                bool drawIndicator);
  void DrawFeverLine(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3);
  engine::Vec3 GetLaunchDirection() const { return lastCalculatedLaunchDirection; }
  void RemoveLine();
  // The lists themselves, not copies: RemoveLine empties them in place, while DrawLine puts
  // new lists in their place, so a list taken before a DrawLine keeps its contents.
  using EnemyList = std::shared_ptr<std::vector<EnemyViewController*>>;
  using BoxList = std::shared_ptr<std::vector<BoxViewController*>>;
  EnemyList GetHitEnemies() const { return hitEnemies; }
  BoxList GetHitBoxes() const { return hitBoxes; }

  // The curve point at parameter t, by repeated linear interpolation with t clamped to 0..1.
  engine::Vec3 CalculateQuadraticBezierPoint(float t) const;
  // The sample points: t from 0 in steps of 1 / vertexCount (summed in single precision)
  // while t <= 1. A count below 1 (whose step would never reach the end) samples the ends.
  std::vector<engine::Vec3> SamplePoints() const;

  const char* typeName() const override { return "BezierCurve3PointLineRenderer"; }

  EnemyList hitEnemies = std::make_shared<std::vector<EnemyViewController*>>();
  BoxList hitBoxes = std::make_shared<std::vector<BoxViewController*>>();

 private:
  void ShowCurve(const std::vector<engine::Vec3>& points);
};
