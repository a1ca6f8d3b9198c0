/*
 * Describes the animation components to the engine's component registry, giving each class a name
 * and binding member names to member pointers. One call to RegisterAnimationComponents does all of
 * it; a small template covers the states whose only bound member is rightHandTarget. Members left
 * out here, such as the controller's current state, are set by the components' own code.
 */
#include "game/views/animation/register_animation_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/mesh_renderer.h"
#include "game/views/animation/animation_state_aim.h"
#include "game/views/animation/animation_state_boost.h"
#include "game/views/animation/animation_state_fast_run.h"
#include "game/views/animation/animation_state_fly.h"
#include "game/views/animation/animation_state_idle.h"
#include "game/views/animation/animation_state_lose.h"
#include "game/views/animation/animation_state_run.h"
#include "game/views/animation/animation_state_stumble.h"
#include "game/views/animation/animation_state_throw.h"
#include "game/views/animation/animation_state_win.h"
#include "game/views/animation/ik_controller.h"
#include "game/views/animation/lerp_to.h"
#include "game/views/animation/overrided_bone.h"
#include "game/views/animation/player_animation_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {
// Works for any component with an accessible member called rightHandTarget; a class without one
// fails to compile. It returns nothing, so a state that needs further bindings has to be
// registered directly.
template <class T>
void RegisterWithRightHand(const char* name) {
  engine::ComponentRegistry::Get().Register<T>(name).Ref("rightHandTarget", &T::rightHandTarget);
}
}  // namespace

void RegisterAnimationComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  // The state list is not bound, since OnEnable gathers it from the object.
  registry.Register<PlayerAnimationController>("PlayerAnimationController")
      .Ref("ballRenderer", &PlayerAnimationController::ballRenderer);
  RegisterWithRightHand<AnimationStateIdle>("AnimationStateIdle");
  RegisterWithRightHand<AnimationStateRun>("AnimationStateRun");
  RegisterWithRightHand<AnimationStateThrow>("AnimationStateThrow");
  RegisterWithRightHand<AnimationStateFastRun>("AnimationStateFastRun");
  RegisterWithRightHand<AnimationStateFly>("AnimationStateFly");
  // Aim and Boost also have a rightHandTarget, but bind more members beside it, so they chain
  // their own calls.
  registry.Register<AnimationStateAim>("AnimationStateAim")
      .Ref("rightHandTarget", &AnimationStateAim::rightHandTarget)
      .Ref("leftHandTarget", &AnimationStateAim::leftHandTarget)
      .Ref("splineOverride", &AnimationStateAim::splineOverride);
  registry.Register<AnimationStateBoost>("AnimationStateBoost")
      .Field("targetX", &AnimationStateBoost::targetX)
      .Ref("canon", &AnimationStateBoost::canon)
      .Ref("splineOverride", &AnimationStateBoost::splineOverride)
      .Ref("rightHandTarget", &AnimationStateBoost::rightHandTarget)
      .Ref("leftHandTarget", &AnimationStateBoost::leftHandTarget)
      .Ref("playerView", &AnimationStateBoost::playerView);
  // These three states are registered by name alone, with no bound members.
  registry.Register<AnimationStateWin>("AnimationStateWin");
  registry.Register<AnimationStateLose>("AnimationStateLose");
  registry.Register<AnimationStateStumble>("AnimationStateStumble");
  // Each hand has a target and a weight of its own.
  registry.Register<IkController>("IkController")
      .Ref("leftHandTarget", &IkController::leftHandTarget)
      .Field("TargetLeftHandWeight", &IkController::TargetLeftHandWeight)
      .Ref("rightHandTarget", &IkController::rightHandTarget)
      .Field("TargetRightHandWeight", &IkController::TargetRightHandWeight);
  // All the public data members of LerpTo are bound, so one added there needs a line here too.
  registry.Register<LerpTo>("LerpTo")
      .Field("axis", &LerpTo::axis)
      .Field("lerpSpeed", &LerpTo::lerpSpeed)
      .Ref("target", &LerpTo::target)
      .Field("offset", &LerpTo::offset)
      .Field("includeRotation", &LerpTo::includeRotation)
      .Field("rotationSlerpSpeed", &LerpTo::rotationSlerpSpeed);
  // The eased angles stay unbound because Start sets them to zero.
  registry.Register<OverridedBone>("OverridedBone")
      .Field("targetEuler", &OverridedBone::targetEuler);
}
