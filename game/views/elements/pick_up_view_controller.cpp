/*
 * Turns the pickup about the vertical axis by 45 degrees per second at any frame rate; Show
 * restores that speed.
 */
#include "game/views/elements/pick_up_view_controller.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void PickUpViewController::Show() {
  GameElementViewController::Show();
  rotateVector = engine::Vec3(0.0f, 45.0f, 0.0f);
  isDirty = false;
}

void PickUpViewController::Update() {
  transform().Rotate(rotateVector * engine::Time::deltaTime(), true);
}
