#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
class Image;
}  // namespace engine

// The swipe hint: a hand sweeping right then left while the arrows beside it light up in
// turn, for as long as the component is enabled.
class InstructionController : public engine::Component {
 public:
  static constexpr const char* kHandMoveId = "handMove";
  static constexpr const char* kHandMoveLeftId = "handMoveLeft";

  engine::Transform* rightArrowContainer = nullptr;
  engine::Transform* leftArrowContainer = nullptr;
  float timeBetweenSpawn = 0.0f;
  engine::Transform* hand = nullptr;
  float lightUpDuration = 0.5f;
  float lightUpInterval = 0.5f;
  bool isActive = true;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FlashArrowRoutine();
  void Flash(engine::Image& arrow);
  float _timeSinceLastSpawn = 0.0f;
};
