#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color32.h"

namespace engine {
class MeshText;
class Object;
}  // namespace engine

// Enlarges the characters of the label on this object one more at a time, from the first to
// the last, then shows them all at normal size for one step and starts over; every step
// repaints them in one colour drawn from `colorOptions`. Each step starts from a copy of the
// label's quads taken when its text last changed, so scales never build up; enlarged quads
// are moved to the end of their mesh to be drawn over the others.
class TravelingWave : public engine::Component {
 public:
  float animationInterval = 0.1f;
  float characterScale = 1.5f;
  std::vector<engine::Color32> colorOptions;
  engine::MeshText* m_TextComponent = nullptr;
  bool hasTextChanged = false;
  float colorChangeFrequency = 0.0f;  // editor-set, not used

  // Text-changed notification: marks this label's source copy as out of date.
  void ON_TEXT_CHANGED(engine::Object* obj);
  // The last character shown enlarged; -1 before the first step, the character count on the
  // step that shows none enlarged.
  int activeCharacter() const { return activeCharacter_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  const char* typeName() const override { return "TravelingWave"; }

 private:
  engine::Routine AnimateVertexPositions();
  engine::RoutineHandle routine_;
  int activeCharacter_ = -1;
};
