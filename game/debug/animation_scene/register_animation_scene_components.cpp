/*
 * Adds AnimationSceneKeys to the component registry and binds its pointer fields as named
 * references. The registered name repeats what typeName() returns, so change both together; a new
 * reference field needs its own Ref here.
 */
#include "game/debug/animation_scene/register_animation_scene_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/animation_scene/animation_scene_keys.h"
#include "game/debug/behaviours/auto_runner.h"
#include "game/views/animation/player_animation_controller.h"
#include "game/views/effects/attraction_field.h"
#include "game/views/effects/player_fx_controller.h"

void RegisterAnimationSceneComponents() {
  engine::ComponentRegistry::Get()
      .Register<AnimationSceneKeys>("AnimationSceneKeys")
      .Ref("runner", &AnimationSceneKeys::runner)
      .Ref("machine", &AnimationSceneKeys::machine)
      .Ref("fx", &AnimationSceneKeys::fx)
      .Ref("field", &AnimationSceneKeys::field);
}
