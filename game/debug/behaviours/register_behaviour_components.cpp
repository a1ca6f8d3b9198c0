/*
 * Makes the reusable behaviours known to the component registry, each under a string name together
 * with the members that can be set by name. The path components are registered first through their
 * own function, then the registry singleton takes one Register call per behaviour, with a chained
 * Field call for each exposed member. The strings are separate from the C++ identifiers, so
 * renaming a member does not change the name it is registered under. Running state is mostly left
 * out, since the behaviours work it out themselves.
 */
#include "game/debug/behaviours/register_behaviour_components.h"

#include "engine/core/component_registry.h"
#include "engine/path/course_path.h"
#include "game/debug/behaviours/auto_deactivator.h"
#include "game/debug/behaviours/auto_runner.h"
#include "game/debug/behaviours/better_rotation_script.h"
#include "game/debug/behaviours/billboard_fx.h"
#include "game/debug/behaviours/billboard_fx_only_y.h"
#include "game/debug/behaviours/fixed_rotation.h"
#include "game/debug/behaviours/oscillator_script.h"
#include "game/debug/behaviours/path_follower_test.h"
#include "game/debug/behaviours/self_destroy.h"
#include "game/debug/behaviours/self_destructor.h"
#include "game/debug/behaviours/simple_third_person_controller.h"

void RegisterBehaviourComponents() {
  engine::RegisterPathComponents();
  auto& registry = engine::ComponentRegistry::Get();
  using O = OscillatorScript;
  registry.Register<O>("OscillatorScript")
      .Field("maxDisplacement", &O::maxDisplacement)
      .Field("oscillationType", &O::oscillationType)
      .Field("shouldMove", &O::shouldMove)
      .Field("duration", &O::duration)
      .Field("restDuration", &O::restDuration)
      .Field("downK", &O::downK)
      .Field("direction", &O::direction)
      .Field("startOffset", &O::startOffset)
      .Field("shouldRotate", &O::shouldRotate)
      .Field("rotationSpeed", &O::rotationSpeed)
      .Field("rotationAxis", &O::rotationAxis);
  registry.Register<BetterRotationScript>("BetterRotationScript")
      .Field("rotateVector", &BetterRotationScript::rotateVector)
      .Field("rotateSpace", &BetterRotationScript::rotateSpace);
  registry.Register<BillboardFX>("BillboardFX");
  registry.Register<BillboardFXOnlyY>("BillboardFXOnlyY");
  registry.Register<FixedRotation>("FixedRotation")
      .Field("rotationAtStart", &FixedRotation::rotationAtStart);
  // m_Time has no entry because Awake overwrites it with the current time.
  registry.Register<SelfDestroy>("SelfDestroy").Field("m_Delay", &SelfDestroy::m_Delay);
  registry.Register<SelfDestructor>("SelfDestructor")
      .Field("destructAfterTimeInSec", &SelfDestructor::destructAfterTimeInSec);
  registry.Register<AutoDeactivator>("AutoDeactivator")
      .Field("duration", &AutoDeactivator::duration);
  registry.Register<AutoRunner>("AutoRunner")
      .Field("shouldRun", &AutoRunner::shouldRun)
      .Field("moveSpeed", &AutoRunner::moveSpeed)
      .Field("movK", &AutoRunner::movK);
  using P = PathFollowerTest;
  // path is bound with Ref, not Field, because it points to another component instead of holding a
  // value of its own. pathLength and finalRot have no entry and start from their in-class
  // initialisers.
  registry.Register<P>("PathFollowerTest")
      .Ref("path", &P::path)
      .Field("end", &P::end)
      .Field("speed", &P::speed)
      .Field("turningSpeed", &P::turningSpeed)
      .Field("heightOffset", &P::heightOffset)
      .Field("adjustmentOffset", &P::adjustmentOffset)
      .Field("shouldRun", &P::shouldRun);
  // _velocity is left out: Update derives it from the keys.
  registry.Register<SimpleThirdPersonController>("SimpleThirdPersonController")
      .Field("speed", &SimpleThirdPersonController::speed);
}
