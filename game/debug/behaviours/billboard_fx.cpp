/*
 * Looks the camera up once in Awake, then follows its position in Update.
 */
#include "game/debug/behaviours/billboard_fx.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

void BillboardFX::Awake() {
  main = engine::Camera::main();
}

void BillboardFX::Update() {
  if (!main) return;
  transform().LookAt(main->transform().position());
}
