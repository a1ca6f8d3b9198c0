/*
 * Aims at the camera's x and z at the object's own height, so it never tilts.
 */
#include "game/debug/behaviours/billboard_fx_only_y.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

void BillboardFXOnlyY::Awake() {
  main = engine::Camera::main();
}

void BillboardFXOnlyY::Update() {
  if (!main) return;
  const engine::Vec3 cam = main->transform().position();
  transform().LookAt(engine::Vec3(cam.x, transform().position().y, cam.z));
}
