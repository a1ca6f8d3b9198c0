#pragma once
#include "game/views/view_controller.h"

// A bolt that spins, hops up, drops and comes home; when it is back it reports a boost
// (UPDATE_BOOST) and returns itself to the pool.
class ThunderboltViewController : public ViewController {
 public:
  float jumpHeight = 8.0f;
  float groundHeight = 5.5f;
  float timeMultiplier = 2.0f;

  void Show() override;
  void Reset() override;

  const char* typeName() const override { return "ThunderboltViewController"; }

 private:
  void Animate();
};
