/*
 * Sends a cube along a tweened curve and fixes it where it lands. Place turns the collider off for
 * the flight; Land, called when the tween completes, clears the rotation, makes the body kinematic
 * and turns the collider on again. Show makes the body dynamic once more.
 */
#include "game/views/elements/cube_view_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween.h"

void CubeViewController::Show() {
  ViewController::Show();
  if (rigid) rigid->setIsKinematic(false);
}

void CubeViewController::FlightControls(engine::Vec3 from, engine::Vec3 to, engine::Vec3& first,
                                        engine::Vec3& second) {
  const engine::Vec3 m = from + (to - from) * 0.5f;
  // Flying from height 0 to height 2, the midpoint is at 1, so the first control point is at 2 * 1
  // + 4 = 6 and the second at 1.
  first = engine::Vec3(m.x, 2.0f * m.y + 4.0f, m.z);
  second = m;
}

void CubeViewController::Place(engine::Vec3 targetPosition,
                               std::vector<CubeViewController*>& list) {
  if (collider) collider->setEnabled(false);
  engine::Vec3 first, second;
  FlightControls(transform().position(), targetPosition, first, second);
  engine::Tween::MoveCubic(transform(), first, second, targetPosition, kFlightSeconds)
      .SetOwner(gameObject())
      .OnComplete([this] { Land(); });
  list.push_back(this);
}

void CubeViewController::Land() {
  transform().setEulerAngles(engine::Vec3(0.0f));
  if (rigid) rigid->setIsKinematic(true);
  if (collider) collider->setEnabled(true);
}
