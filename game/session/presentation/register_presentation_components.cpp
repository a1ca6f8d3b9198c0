/*
 * Makes the camera clearance and the rope hook known to the component registry by name, with
 * sightMargin as the one field exposed between them.
 */
#include "game/session/presentation/register_presentation_components.h"

#include "engine/core/component_registry.h"
#include "game/session/presentation/camera_clearance.h"
#include "game/session/presentation/rope_hook.h"

void RegisterPresentationComponents() {
  engine::ComponentRegistry::Get()
      .Register<CameraClearance>("CameraClearance")
      .Field("sightMargin", &CameraClearance::sightMargin);
  engine::ComponentRegistry::Get().Register<RopeHook>("RopeHook");
}
