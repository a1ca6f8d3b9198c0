#pragma once
#include "game/views/characters/character_view_controller.h"

// An enemy leader; it stands where it was placed until a battle pulls it.
class EnemyViewController : public CharacterViewController {
 public:
  void Show() override;

  const char* typeName() const override { return "EnemyViewController"; }
};
