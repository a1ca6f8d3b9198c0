#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// Gives the Image on its object a white rounded-rectangle sprite made at the rectangle's
// size, so corners stay round whatever the size (the Image's colour tints it). Rebuilt when
// the rectangle changes size; equal shapes share one sprite.
class RoundedImage : public engine::Component {
 public:
  // Corner radius in layout units; negative makes a pill (or a circle when square).
  float radius = -1.0f;
  // Width of an inner ring in layout units; 0 fills the shape.
  float ring = 0.0f;

  void Awake() override;
  void LateUpdate() override;
  const char* typeName() const override { return "RoundedImage"; }

  // The shared sprite for a shape, made on first use; coverage is antialiased over a pixel.
  static std::shared_ptr<engine::Sprite> SpriteFor(int width, int height, float radius, float ring);

 private:
  void Rebuild();
  engine::Vec2 builtSize_{-1.0f};
  float builtRadius_ = 0.0f, builtRing_ = 0.0f;
};
