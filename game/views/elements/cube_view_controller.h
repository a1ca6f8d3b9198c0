#pragma once
#include <vector>

#include "engine/math/math.h"
#include "game/views/view_controller.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

// A physics cube that can be sent flying to a place along a curve, where it settles.
class CubeViewController : public ViewController {
 public:
  static constexpr float kFlightSeconds = 0.5f;

  engine::RigidBody* rigid = nullptr;    // editor-set
  engine::Collider* collider = nullptr;  // editor-set

  void Show() override;
  // Flies the cube to `targetPosition` over a cubic curve that rises above the midpoint; the
  // cube joins `list` at once and comes to rest, kinematic, when it lands.
  void Place(engine::Vec3 targetPosition, std::vector<CubeViewController*>& list);
  // The control points of the flight from `from` to `to`: next to the start, then next to
  // the end.
  static void FlightControls(engine::Vec3 from, engine::Vec3 to, engine::Vec3& first,
                             engine::Vec3& second);

  const char* typeName() const override { return "CubeViewController"; }

 private:
  void Land();
};
