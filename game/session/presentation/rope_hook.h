#pragma once
#include "engine/core/component.h"

// The hook on the rope's end: while a rope is out (growing or anchored) this object sits at
// its end, turned along the rope, and shows its children; otherwise they are hidden.
class RopeHook : public engine::Component {
 public:
  bool shown() const { return shown_; }

  void Start() override;
  void LateUpdate() override;
  const char* typeName() const override { return "RopeHook"; }

 private:
  void Show(bool shown);
  bool shown_ = true;
};
