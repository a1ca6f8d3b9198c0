/*
 * Turns the four movement keys into a direction and shifts the object along it each frame.
 */
#include "game/debug/behaviours/simple_third_person_controller.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

void SimpleThirdPersonController::Update() {
  using engine::Input;
  const bool w = Input::GetKey("w"), a = Input::GetKey("a"), s = Input::GetKey("s"),
             d = Input::GetKey("d");
  // The later test wins when opposite keys are held: S over W, D over A.
  if (w) _velocity.z = 1.0f;
  if (a) _velocity.x = -1.0f;
  if (s) _velocity.z = -1.0f;
  if (d) {
    _velocity.x = 1.0f;
  } else if (!w && !a && !s) {
    _velocity = engine::Vec3(0.0f);
  }
  // With speed 4 and a 0.02 s frame, one held key moves the object 0.5 * 4 * 0.02 = 0.04 units.
  transform().setPosition(transform().position() +
                          0.5f * (_velocity * speed * engine::Time::deltaTime()));
}
