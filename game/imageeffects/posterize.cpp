/*
 * Draws the frame through one material. The frame that makes the material passes through; later
 * ones send the current numberOfBins first, so edits show at once.
 */
#include "game/imageeffects/posterize.h"

#include <algorithm>

void Posterize::OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) {
  if (!posterizeMaterial) {
    posterizeMaterial = std::make_shared<engine::Material>("Posterize", "Hidden/Posterize");
    engine::Graphics::Blit(src, dest);
    return;
  }
  posterizeMaterial->SetInt("_NumberOfBins", numberOfBins);
  engine::Graphics::Blit(src, dest, *posterizeMaterial);
}

void Posterize::OnValidate() {
  numberOfBins = std::max(numberOfBins, 1);
}
