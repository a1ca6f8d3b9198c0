#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/post_effect.h"

// Quantises each colour channel into `numberOfBins` levels.
class Posterize : public engine::PostEffect {
 public:
  std::int32_t numberOfBins = 10;  // editor-set, at least 1
  std::shared_ptr<engine::Material> posterizeMaterial;

  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;
  void OnValidate();

  const char* typeName() const override { return "Posterize"; }
};
