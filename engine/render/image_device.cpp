/*
 * Numbers the devices and forwards each Blit to the current renderer's device, handing over
 * texture handles instead of the textures themselves.
 */
#include "engine/render/image_device.h"

#include <atomic>

#include "engine/render/post_effect.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
// Atomic, so devices made on different threads still get different ids.
std::atomic<std::uint64_t> gNextDeviceId{1};
}  // namespace

ImageDevice::ImageDevice() : id_(gNextDeviceId++) {}
ImageDevice::~ImageDevice() = default;

ImageDevice& ImageDevice::Current() {
  return Renderer::Get().imageDevice();
}

// A null material asks for the plain copy.
void Graphics::Blit(const RenderTexture& source, RenderTexture& destination) {
  ImageDevice::Current().Copy(source.handle(), destination.handle(), nullptr);
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& destination,
                    const Material& material) {
  ImageDevice::Current().Copy(source.handle(), destination.handle(), &material);
}

}  // namespace engine
