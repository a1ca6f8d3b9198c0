/*
 * Shrinks the frame into `screen` and enlarges it again. One frame is spent finding the camera and
 * another making `screen`, both passed through, so the third is the first to show blocks.
 */
#include "game/imageeffects/pixelate.h"

#include <algorithm>

engine::RenderTextureDescriptor Pixelate::ScreenDescriptor(
    engine::RenderTextureDescriptor from) const {
  // An aspect of 1.5 at height 144 gives 216 x 144, which keeps the blocks square; a fraction of a
  // pixel is cut off.
  from.width = static_cast<int>(mainCamera->aspect() * static_cast<float>(height));
  from.height = height;
  from.pointFilter = true;
  return from;
}

void Pixelate::OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dest) {
  if (!mainCamera) {
    mainCamera = engine::Camera::main();
    engine::Graphics::Blit(src, dest);
    return;
  }
  if (!screen) {
    screen = engine::RenderTexture::Make(ScreenDescriptor(src.descriptor()));
    engine::Graphics::Blit(src, dest);
    return;
  }
  if (!screen->IsCreated()) screen->Create();
  engine::Graphics::Blit(src, *screen);
  engine::Graphics::Blit(*screen, dest);
}

void Pixelate::OnValidate() {
  height = std::max(height, 1);
  // Without a camera the new width cannot be worked out, so `screen` is dropped and OnRenderImage
  // makes it later.
  if (height != cachedHeight && screen) {
    const engine::RenderTextureDescriptor own = screen->descriptor();
    screen->Release();
    if (mainCamera) {
      screen->SetDescriptor(ScreenDescriptor(own));
      screen->Create();
    } else {
      screen.reset();
    }
  }
  cachedHeight = height;
}

void Pixelate::OnDestroy() {
  if (screen) screen->Release();
}
