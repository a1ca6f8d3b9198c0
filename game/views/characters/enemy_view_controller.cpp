#include "game/views/characters/enemy_view_controller.h"

void EnemyViewController::Show() {
  CharacterViewController::Show();
  gameElementType = GameElementType::ENEMY;
  // Set directly: a shown enemy waits without sending its clones an animation.
  characterState = CharacterState::Idle;
}
