/*
 * Sets the flag once at start; an object without a camera is left alone.
 */
#include "game/imageeffects/enable_depth.h"

#include "engine/render/camera.h"

void EnableDepth::Start() {
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->renderDepthTexture = true;
}
