#pragma once
#include <memory>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/sprite.h"

namespace engine {

// A picture (or, without a sprite, a plain rectangle of its colour) filling its rectangle.
// As a Filled image only a fraction is drawn, for bars and radial timers.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Keeps the sprite's proportions inside the rectangle instead of stretching it.
  bool preserveAspect = false;

  // Fits the rectangle's size to the sprite's pixel size.
  void SetNativeSize();

  void PopulateMesh(UiMeshSink& sink) override;
  const char* typeName() const override { return "Image"; }

 private:
  std::vector<Vertex2D> scratch_;
};

}  // namespace engine
