#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

// A level's sky, fog and light: applied to the scene's look while the level is shown and
// given back when it is hidden, so each level template carries its own palette.
class LevelLook : public engine::Component {
 public:
  // Editor-set.
  engine::Vec4 skyTopColor{0.29f, 0.6f, 0.98f, 1.0f};
  engine::Vec4 skyHorizonColor{0.78f, 0.9f, 1.0f, 1.0f};
  engine::Vec4 skyBottomColor{0.86f, 0.93f, 1.0f, 1.0f};
  engine::Vec4 fogColor{0.78f, 0.9f, 1.0f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 220.0f;
  engine::Vec4 lightColor{1.0f, 0.97f, 0.9f, 1.0f};
  float lightIntensity = 0.75f;
  engine::Vec4 ambientSkyColor{0.62f, 0.7f, 0.82f, 1.0f};
  engine::Vec4 ambientGroundColor{0.42f, 0.4f, 0.42f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;
  const char* typeName() const override { return "LevelLook"; }

 private:
  struct Saved {
    engine::Vec3 skyTop, skyHorizon, skyBottom, fog, light, ambientSky, ambientGround;
    float fogStart, fogEnd, lightIntensity;
  };
  Saved saved_{};
  bool applied_ = false;
};
