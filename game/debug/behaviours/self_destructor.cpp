/*
 * Waits in a routine started on enable and then destroys the object, so it needs no per-frame
 * check.
 */
#include "game/debug/behaviours/self_destructor.h"

#include "engine/core/game_object.h"

void SelfDestructor::OnEnable() {
  StartRoutine(DestroyLater(destructAfterTimeInSec));
}

engine::Routine SelfDestructor::DestroyLater(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  Destroy();
}

void SelfDestructor::Destroy() {
  engine::GameObject::Destroy(&gameObject());
}
