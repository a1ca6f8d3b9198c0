/*
 * Binds the names used in scene data to members of the two effect components: links to other
 * components through Ref and RefList, plain values through Field. Runtime state, such as the kept
 * emission modules and the field's timer, is not registered.
 */
#include "game/views/effects/register_player_effect_components.h"

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "game/views/animation/player_animation_controller.h"
#include "game/views/effects/attraction_field.h"
#include "game/views/effects/player_fx_controller.h"

void RegisterPlayerEffectComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  using P = PlayerFxController;
  registry.Register<P>("PlayerFxController")
      .Ref("animatorController", &P::animatorController)
      .Ref("windFx", &P::windFx)
      .Ref("canonAnimator", &P::canonAnimator)
      .Ref("onShootFx", &P::onShootFx)
      .RefList("dustFx", &P::dustFx);
  using A = AttractionField;
  // fieldActive can be set here, so a field may start active without ActivateField; its timer then
  // counts from the member's initial 0.
  registry.Register<A>("AttractionField")
      .Field("effectedTags", &A::effectedTags)
      .Field("fieldActive", &A::fieldActive)
      .Field("fieldTime", &A::fieldTime)
      .Field("forceValue", &A::forceValue)
      .Field("yOffset", &A::yOffset);
}
