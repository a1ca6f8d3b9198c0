#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace engine {
class PostEffect;
}

// On the camera of the ImageEffects scene: keys 1 to 7 show one of the camera's seven image
// effects (ConvolutionKernel, GaussianBlur, BilateralBlur, EdgeDetection, Pixelate, Posterize,
// BlackAndWhite), 0 shows none. The others are disabled, so only the shown one costs a pass.
class ImageEffectSwitcher : public engine::Component {
 public:
  static constexpr int kEffects = 7;

  std::int32_t selected = 0;  // editor-set: the effect shown at start (0: none)

  void Start() override;
  void Update() override;
  // Shows effect `index` (1..7) alone, or none for 0; other values are ignored.
  void Select(int index);
  // The camera's effect of that number (1..7), or nullptr when the object lacks it.
  engine::PostEffect* EffectAt(int index) const;

  const char* typeName() const override { return "ImageEffectSwitcher"; }
};

// Registers ImageEffectSwitcher. Safe to call twice.
void RegisterImageEffectSceneComponents();
