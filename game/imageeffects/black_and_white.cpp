/*
 * Draws the frame through one material, made on the first frame and kept; the mode is sent every
 * time, so a changed conversionMode shows at once.
 */
#include "game/imageeffects/black_and_white.h"

void BlackAndWhite::OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) {
  if (!blackAndWhiteMaterial) {
    blackAndWhiteMaterial =
        std::make_shared<engine::Material>("BlackAndWhite", "Hidden/BlackAndWhite");
  }
  blackAndWhiteMaterial->SetInt("_ComputeLuminance",
                                conversionMode == Mode::PerceivedBrightness ? 1 : 0);
  engine::Graphics::Blit(src, dest, *blackAndWhiteMaterial);
}
