#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class BoxViewController;
class CubeViewController;
class ParticleViewController;
class ThunderboltViewController;
class ViewController;

// Drives the level elements placed under it for a scene: shows every view once it starts,
// then every `interval` seconds toggles the boxes' highlight, sends the cubes to their next
// target, sets the particle effects off again and starts the bolts again (interval > 1.4 s).
class ElementShowcase : public engine::Component {
 public:
  float interval = 1.5f;                  // editor-set
  std::vector<engine::Vec3> cubeTargets;  // editor-set, world positions visited in turn

  void Start() override;
  void Update() override;
  const char* typeName() const override { return "ElementShowcase"; }

 private:
  void Beat();
  // References: a cut destructible is gone.
  std::vector<engine::Ref<ViewController>> views_;
  std::vector<CubeViewController*> placed_;
  float untilBeat_ = 0.0f;
  int beat_ = 0;
};
