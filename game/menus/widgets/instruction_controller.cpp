/*
 * Plays a looping swipe hint from a single routine paced by waits. Each round sends the hand right
 * while the right arrows flash from first to last, then sends it left while the left arrows flash
 * from last to first. The tweens run beside the routine, and the two ids let each sweep end the
 * opposite one before it moves the same transform.
 */
#include "game/menus/widgets/instruction_controller.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

void InstructionController::OnEnable() {
  isActive = true;
  StartRoutine(FlashArrowRoutine());
}

void InstructionController::OnDisable() {
  StopAllRoutines();
}

// Fades the arrow to white over lightUpDuration and back to its present colour over twice that, by
// default 0.5 s and 1 s. With a 0.5 s interval, neighbouring arrows therefore overlap.
void InstructionController::Flash(engine::Image& arrow) {
  const engine::Vec4 c = arrow.color;
  // The tween outlives this call, so its getter and setter test a Ref on each use instead of
  // holding the bare reference.
  engine::Ref<engine::Image> ref(&arrow);
  auto get = [ref] { return ref ? ref->color : engine::Vec4(1.0f); };
  auto set = [ref](engine::Vec4 v) {
    if (ref) ref->color = v;
  };
  engine::Tween::NewSequence()
      .Append(engine::Tween::To(get, set, engine::Vec4(1.0f), lightUpDuration)
                  .SetEase(engine::Ease::InQuad))
      .Append(engine::Tween::To(get, set, c, 2.0f * lightUpDuration).SetEase(engine::Ease::OutSine))
      .SetOwner(arrow);
}

engine::Routine InstructionController::FlashArrowRoutine() {
  while (isActive) {
    const int rightCount = rightArrowContainer ? rightArrowContainer->childCount() : 0;
    engine::Tween::Kill(kHandMoveLeftId);
    // The sweep lasts as long as the arrow loop below: 3 arrows at 0.5 s give 1.5 s.
    if (hand) {
      engine::Tween::LocalMoveX(*hand, 200.0f, lightUpInterval * static_cast<float>(rightCount))
          .SetEase(engine::Ease::InOutCubic)
          .SetId(kHandMoveId)
          .SetOwner(*this);
    }
    for (int i = 0; i < rightCount; ++i) {
      // Children may have gone during the last wait, so the count is read again.
      if (!rightArrowContainer || i >= rightArrowContainer->childCount()) break;
      if (auto* image =
              rightArrowContainer->GetChild(i)->gameObject().GetComponent<engine::Image>()) {
        Flash(*image);
      }
      co_await engine::WaitForSeconds{lightUpInterval};
    }
    engine::Tween::Kill(kHandMoveId);
    if (hand) {
      // The leftward sweep takes as long as the rightward one.
      engine::Tween::LocalMoveX(*hand, -200.0f, lightUpInterval * static_cast<float>(rightCount))
          .SetEase(engine::Ease::InOutCubic)
          .SetId(kHandMoveLeftId)
          .SetOwner(*this);
    }
    const int leftCount = leftArrowContainer ? leftArrowContainer->childCount() : 0;
    for (int i = leftCount - 1; i >= 0; --i) {
      // Counting down, a lower index may still exist in a shrunken container, so this loop skips
      // where the upward one stops.
      if (!leftArrowContainer || i >= leftArrowContainer->childCount()) continue;
      if (auto* image =
              leftArrowContainer->GetChild(i)->gameObject().GetComponent<engine::Image>()) {
        Flash(*image);
      }
      co_await engine::WaitForSeconds{lightUpInterval};
    }
    // Without arrows and without an interval the loop would never give the frame back.
    if (rightCount + leftCount == 0 || lightUpInterval <= 0.0f) co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}
