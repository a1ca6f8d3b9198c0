/*
 * Enters Main in the component registry by name, binding its three cameras and the camera target
 * as references rather than plain fields.
 */
#include "game/session/register_session_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/virtual_camera.h"
#include "game/session/main.h"

void RegisterSessionComponents() {
  engine::ComponentRegistry::Get()
      .Register<Main>("Main")
      .Ref("startCamera", &Main::startCamera)
      .Ref("gameCamera", &Main::gameCamera)
      .Ref("winCamera", &Main::winCamera)
      .Ref("cameraTargetTransform", &Main::cameraTargetTransform);
}
