#pragma once
#include "engine/core/component.h"
#include "game/views/i_view.h"

// The base view: Link puts the object under the game's root object (the one carrying Main),
// keeping its world pose; Show activates it; Reset hands it back to the object pool (an object
// that did not come from the pool is left where it is, active). Overrides call the base
// operation first.
class ViewController : public engine::Component, public IView {
 public:
  void Link() override;
  void Show() override;
  void Reset() override;

  const char* typeName() const override { return "ViewController"; }
};
