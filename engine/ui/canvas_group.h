#pragma once
#include "engine/core/component.h"

namespace engine {

// Settings for everything below an object: its opacity multiplies the alpha of every graphic
// below (groups nest by multiplying), `interactable` false makes every button below ignore
// presses, `blocksRaycasts` false lets presses pass through the graphics below. A group with
// `ignoreParentGroups` stops the groups above it from applying. A disabled group component
// has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  const char* typeName() const override { return "CanvasGroup"; }
};

// The combined effect of the groups above (and on) an object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The state for an object from its own groups and its ancestors'.
  static GroupState For(const GameObject& object);
  // The state below `object`, given the state that applies to its parent.
  static GroupState Apply(const GroupState& parent, const GameObject& object);
};

}  // namespace engine
