/*
 * Ties an image on the current image device to the lifetime of a C++ object. Each texture keeps
 * the id of the device that issued its handle, and using the handle first compares that id with
 * the current device, so a handle from a replaced renderer reads as not created. Owned images are
 * destroyed on Release, while borrowed ones are only forgotten.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/image_device.h"

namespace engine {

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : descriptor_(descriptor) {
  descriptor_.width = std::max(1, descriptor_.width);
  descriptor_.height = std::max(1, descriptor_.height);
}

RenderTexture::~RenderTexture() {
  Release();
}

std::unique_ptr<RenderTexture> RenderTexture::Make(const RenderTextureDescriptor& descriptor) {
  auto t = std::make_unique<RenderTexture>(descriptor);
  if (!t->Create()) return nullptr;
  return t;
}

std::unique_ptr<RenderTexture> RenderTexture::Borrow(std::uint64_t deviceId, std::uint32_t handle,
                                                     const RenderTextureDescriptor& descriptor) {
  auto t = std::make_unique<RenderTexture>(descriptor);
  t->deviceId_ = deviceId;
  t->handle_ = handle;
  t->borrowed_ = true;
  return t;
}

bool RenderTexture::Create() {
  if (IsCreated()) return true;
  // A borrowed texture has no storage of its own to make, and it stays borrowed after Release.
  if (borrowed_) return false;
  // Clamped again because SetDescriptor stores sizes unchecked after the constructor's clamp.
  descriptor_.width = std::max(1, descriptor_.width);
  descriptor_.height = std::max(1, descriptor_.height);
  ImageDevice& device = ImageDevice::Current();
  handle_ = device.CreateImage(descriptor_);
  deviceId_ = handle_ ? device.id() : 0;
  return handle_ != 0;
}

void RenderTexture::Release() {
  if (handle_ && !borrowed_) {
    ImageDevice& device = ImageDevice::Current();
    // A handle means something only to the device that issued it; on another device the same
    // number could name an unrelated image.
    if (device.id() == deviceId_) device.DestroyImage(handle_);
  }
  handle_ = 0;
  deviceId_ = 0;
}

bool RenderTexture::IsCreated() const {
  return handle_ != 0 && deviceId_ == ImageDevice::Current().id();
}

std::uint32_t RenderTexture::handle() const {
  return IsCreated() ? handle_ : 0;
}

bool RenderTexture::Write(const std::vector<std::uint8_t>& rgba) {
  if (!IsCreated()) return false;
  // Four bytes a pixel: 2x3 needs at least 24, and a longer buffer passes. Widening before
  // multiplying keeps large sizes from overflowing int.
  if (rgba.size() < static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4) {
    Log::Error("RenderTexture: " + std::to_string(rgba.size()) + " bytes do not fill " +
               std::to_string(width()) + "x" + std::to_string(height()));
    return false;
  }
  return ImageDevice::Current().WriteImage(handle_, rgba);
}

bool RenderTexture::Read(std::vector<std::uint8_t>& rgba) const {
  if (!IsCreated()) return false;
  return ImageDevice::Current().ReadImage(handle_, rgba);
}

}  // namespace engine
