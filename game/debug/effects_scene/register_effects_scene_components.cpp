/*
 * Makes the Effects scene's two drivers known to the component registry, with the names scene data
 * uses for their settings. Plain values go in as fields and the aim line's two end points as
 * references to other objects. The enemy tint needs a hand-built field, because its JSON is read
 * as a colour and not as a bare vector.
 */
#include "game/debug/effects_scene/register_effects_scene_components.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/debug/effects_scene/aim_line_driver.h"
#include "game/debug/effects_scene/arc_sweep_controller.h"

namespace {

// A colour as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)".
engine::FieldInfo TintField() {
  engine::FieldInfo f;
  f.name = "enemyTint";
  f.kind = "color";
  // The cast holds only because this field is added to AimLineDriver's registration alone. The
  // reader writes into the member itself and passes its result and error text back to the caller.
  f.set = [](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
             std::string& error) {
    return engine::ReadColorJson(j, static_cast<AimLineDriver&>(c).enemyTint, error);
  };
  f.get = [](const engine::Component& c) {
    return engine::json_values::Write(static_cast<const AimLineDriver&>(c).enemyTint);
  };
  return f;
}

}  // namespace

void RegisterEffectsSceneComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<ArcSweepController>("ArcSweepController")
      .Field("launchSpeed", &ArcSweepController::launchSpeed)
      .Field("heading", &ArcSweepController::heading)
      .Field("turnRate", &ArcSweepController::turnRate)
      .Field("speedRate", &ArcSweepController::speedRate)
      .Field("minSpeed", &ArcSweepController::minSpeed)
      .Field("maxSpeed", &ArcSweepController::maxSpeed);
  // A tunable added to AimLineDriver also needs an entry here before scene data can set it by
  // name.
  registry.Register<AimLineDriver>("AimLineDriver")
      .Ref("thrower", &AimLineDriver::thrower)
      .Ref("target", &AimLineDriver::target)
      .Field("arcHeight", &AimLineDriver::arcHeight)
      .Field("swayWidth", &AimLineDriver::swayWidth)
      .Field("swaySpeed", &AimLineDriver::swaySpeed)
      .Custom(TintField());
}
