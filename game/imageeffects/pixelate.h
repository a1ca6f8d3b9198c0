#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/post_effect.h"
#include "engine/render/render_texture.h"

// Shows the frame as `height` rows of square blocks: copied down into a small point-sampled
// image and back up.
class Pixelate : public engine::PostEffect {
 public:
  std::int32_t height = 144;  // editor-set, at least 1
  std::int32_t cachedHeight = 0;
  engine::Ref<engine::Camera> mainCamera;
  std::unique_ptr<engine::RenderTexture> screen;

  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;
  // Editor validation: rebuilds `screen` for a new height.
  void OnValidate();
  void OnDestroy() override;

  const char* typeName() const override { return "Pixelate"; }

 private:
  engine::RenderTextureDescriptor ScreenDescriptor(engine::RenderTextureDescriptor from) const;
};
