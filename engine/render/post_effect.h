#pragma once
#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace engine {

class Material;

// A camera's image effect: a component on the camera's object that gets the drawn frame
// (`source`) and writes the next image (`destination`). The enabled effects of the main
// camera run in the order they were added, each on the previous one's output; the last output
// is shown, with the screen overlay drawn over it. A camera with none costs nothing extra.
class PostEffect : public Component {
 public:
  virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

// Copies between render textures on the current image device.
struct Graphics {
  static void Blit(const RenderTexture& source, RenderTexture& destination);
  // Through the material's full-screen shader (the source is its "_MainTex").
  static void Blit(const RenderTexture& source, RenderTexture& destination,
                   const Material& material);
};

}  // namespace engine
