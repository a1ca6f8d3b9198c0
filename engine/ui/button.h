#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;

// Tints a button's graphic by its state.
struct ColorBlock {
  Vec4 normalColor{1.0f};
  Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

// A pressable UI object. A click (press and release over the button) calls the onClick
// listeners while the button is interactable: its own flag is on and no canvas group above
// it turns interaction off. Its target graphic (the Graphic on the same object unless set)
// shows the state by a tint.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;
  UiEvent<> onClick;
  // Every button's click, before its own listeners: for feedback common to all buttons (a
  // tap sound) without wiring each one.
  static inline UiEvent<Button&> anyClick;

  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;

  const char* typeName() const override { return "Button"; }
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ApplyTint();
  Graphic* LiveTarget();
  Ref<Graphic> trackedTarget_;  // notices when the target graphic is destroyed
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine
