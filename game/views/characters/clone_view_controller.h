#pragma once
#include "engine/math/math.h"
#include "game/session/data/game_enums.h"
#include "game/views/game_element_view_controller.h"

namespace engine {
class Animator;
class LineRenderer;
class Transform;
}  // namespace engine

class CharacterViewController;

// One member of a crowd. Its leader drives its animator; the rope step draws its line from
// the right hand; the crowd step moves it by `velocity` around its leader.
class CloneViewController : public GameElementViewController {
 public:
  engine::Animator* animator = nullptr;          // editor-set
  engine::LineRenderer* lineRenderer = nullptr;  // editor-set; two points: hand, hook
  engine::Transform* rightHand = nullptr;        // editor-set; where the rope starts
  engine::Vec3 halfExtents{0.0f};                // editor-set
  CharacterState characterState = CharacterState::Idle;
  engine::Vec3 offset{0.0f};  // place in the formation, relative to the leader
  engine::Vec3 velocity{0.0f};
  CharacterViewController* parentCharacter = nullptr;  // the leader whose list holds it

  void Show() override;

  const char* typeName() const override { return "CloneViewController"; }
};
