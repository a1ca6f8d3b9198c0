#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}
class BezierCurve3PointLineRenderer;
class BoxViewController;
class EnemyViewController;

// Aims the curve line on this object from `thrower` to `target` every frame, the target
// swaying across the course, and shows what the line collects: the boxes it lists are
// highlighted, the enemies it lists are tinted `enemyTint`; targets it no longer lists go back
// to normal.
class AimLineDriver : public engine::Component {
 public:
  engine::Transform* thrower = nullptr;  // editor-set
  engine::Transform* target = nullptr;   // editor-set
  float arcHeight = 4.0f;                // of the control point above the middle
  float swayWidth = 3.0f;                // the target's sideways swing either way
  float swaySpeed = 0.8f;                // radians per second
  engine::Vec4 enemyTint{1.0f, 0.92f, 0.23f, 1.0f};

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* typeName() const override { return "AimLineDriver"; }

  BezierCurve3PointLineRenderer* line = nullptr;

 private:
  engine::Vec3 targetHome_{0.0f};
  std::vector<BoxViewController*> highlighted_;
  std::vector<EnemyViewController*> tinted_;
};
