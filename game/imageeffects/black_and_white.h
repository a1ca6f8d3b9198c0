#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/post_effect.h"

// Turns the frame grey, by perceived brightness or by the channel average.
class BlackAndWhite : public engine::PostEffect {
 public:
  enum class Mode : std::int32_t { PerceivedBrightness = 0, AverageValue = 1 };

  Mode conversionMode = Mode::PerceivedBrightness;  // editor-set
  std::shared_ptr<engine::Material> blackAndWhiteMaterial;

  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) override;

  const char* typeName() const override { return "BlackAndWhite"; }
};
