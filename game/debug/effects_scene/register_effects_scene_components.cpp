#include "game/debug/effects_scene/register_effects_scene_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/effects_scene/arc_sweep_controller.h"

void RegisterEffectsSceneComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<ArcSweepController>("ArcSweepController")
      .Field("launchSpeed", &ArcSweepController::launchSpeed)
      .Field("heading", &ArcSweepController::heading)
      .Field("turnRate", &ArcSweepController::turnRate)
      .Field("speedRate", &ArcSweepController::speedRate)
      .Field("minSpeed", &ArcSweepController::minSpeed)
      .Field("maxSpeed", &ArcSweepController::maxSpeed);
}
