/*
 * Returns a shown object to the pool once its lifetime has passed.
 */
#include "game/views/auto_return_view_controller.h"

#include "engine/core/game_object.h"
#include "game/services/pool/object_pool.h"

void AutoReturnViewController::Show() {
  ViewController::Show();
  // Without this, an earlier wait could return the object partway through the new one.
  StopRoutine(pending_);
  pending_ = StartRoutine(ReturnAfterLifeTime());
}

engine::Routine AutoReturnViewController::ReturnAfterLifeTime() {
  co_await engine::WaitForSeconds{lifeTime};
  pending_ = {};
  ObjectPool::GetInstance().ReturnObject(&gameObject());
}
