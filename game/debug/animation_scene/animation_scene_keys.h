#pragma once
#include "engine/core/component.h"

class AttractionField;
class AutoRunner;
class PlayerAnimationController;
class PlayerFxController;

// Keys of the animation scene: R toggles running, 1 to 0 pick the ten animation states in
// their enumeration's order, B starts and N ends a boost, F shoots, G switches the attraction
// field on.
class AnimationSceneKeys : public engine::Component {
 public:
  AutoRunner* runner = nullptr;                  // editor-set
  PlayerAnimationController* machine = nullptr;  // editor-set
  PlayerFxController* fx = nullptr;              // editor-set
  AttractionField* field = nullptr;              // editor-set

  void Start() override;
  void Update() override;
  const char* typeName() const override { return "AnimationSceneKeys"; }
};
