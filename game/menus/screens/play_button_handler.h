#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

// A touch target that brings up the in-game menu when pressed. It leaves the session state
// alone: whatever starts play has to set it.
class PlayButtonHandler : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData& event) override;
  const char* typeName() const override { return "PlayButtonHandler"; }
};
