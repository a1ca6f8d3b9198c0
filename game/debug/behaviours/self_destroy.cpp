/*
 * Polls the clock: Awake stores the start time and each Update compares the time elapsed with the
 * delay.
 */
#include "game/debug/behaviours/self_destroy.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void SelfDestroy::Awake() {
  m_Time = engine::Time::time();
}

void SelfDestroy::Update() {
  if (engine::Time::time() - m_Time > m_Delay) engine::GameObject::Destroy(&gameObject());
}
