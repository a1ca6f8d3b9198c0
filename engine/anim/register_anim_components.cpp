/*
 * Describes the animation components to the registry; the controller has its own setter and getter
 * because it is saved as a path but used as a loaded object.
 */
#include "engine/anim/register_anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAnimComponents() {
  auto& registry = ComponentRegistry::Get();
  FieldInfo controller;
  controller.name = "controller";
  controller.kind = "text";
  // Loading on assignment keeps tools that edit a live animator in step with the field.
  controller.set = [](Component& c, const nlohmann::json& j, const FieldContext&,
                      std::string& error) {
    // The comma expression fills in the error and returns false, leaving the animator as it was.
    if (!j.is_string()) return error = "expected a resource path, got " + j.dump(), false;
    auto& animator = static_cast<Animator&>(c);
    const auto path = j.get<std::string>();
    animator.controllerPath = path;
    // An empty path detaches the controller. The path is stored first, so the getter reports the
    // assigned text whatever Load returns.
    animator.SetController(path.empty() ? nullptr : AnimatorController::Load(path));
    return true;
  };
  controller.get = [](const Component& c) {
    return nlohmann::json(static_cast<const Animator&>(c).controllerPath);
  };
  registry.Register<Animator>("Animator")
      .Custom(std::move(controller))
      .Field("speed", &Animator::speed)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
  registry.Register<CharacterRig>("CharacterRig");
}

}  // namespace engine
