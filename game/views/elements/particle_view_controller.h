#pragma once
#include "game/views/view_controller.h"

namespace engine {
class ParticleSystem;
}

// A short-lived effect: takes a random inner material when shown and returns itself to the
// pool `delayedDestroy` seconds later, unless it was reset before. The delayed call is not
// cancelled by an earlier reset: a view shown again within the delay is reset when it runs
// out.
class ParticleViewController : public ViewController {
 public:
  engine::ParticleSystem* renderer = nullptr;  // editor-set
  float delayedDestroy = 0.5f;
  bool isDestroyed = false;

  void Show() override;
  void Reset() override;

  const char* typeName() const override { return "ParticleViewController"; }
};
