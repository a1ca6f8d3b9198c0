/*
 * Puts a clone back to Idle, at rest, on every Show.
 */
#include "game/views/characters/clone_view_controller.h"

void CloneViewController::Show() {
  GameElementViewController::Show();
  characterState = CharacterState::Idle;
  velocity = engine::Vec3(0.0f);
}
