#include "game/session/presentation/register_presentation_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/world_text.h"
#include "game/session/presentation/camera_clearance.h"
#include "game/session/presentation/crowd_count_label.h"
#include "game/session/presentation/rope_hook.h"

void RegisterPresentationComponents() {
  engine::ComponentRegistry::Get()
      .Register<CameraClearance>("CameraClearance")
      .Field("sightMargin", &CameraClearance::sightMargin);
  engine::ComponentRegistry::Get().Register<RopeHook>("RopeHook");
  engine::ComponentRegistry::Get()
      .Register<CrowdCountLabel>("CrowdCountLabel")
      .Ref("label", &CrowdCountLabel::label)
      .Ref("shadow", &CrowdCountLabel::shadow)
      .Field("headHeight", &CrowdCountLabel::headHeight)
      .Field("clearance", &CrowdCountLabel::clearance)
      .Field("maxSpread", &CrowdCountLabel::maxSpread)
      .Field("margin", &CrowdCountLabel::margin)
      .Field("fadedAlpha", &CrowdCountLabel::fadedAlpha)
      .Field("fadeSeconds", &CrowdCountLabel::fadeSeconds)
      .Field("shadowOffset", &CrowdCountLabel::shadowOffset);
}
