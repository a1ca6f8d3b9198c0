#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// What a render texture is made of: the image effects create theirs from the incoming frame's.
struct RenderTextureDescriptor {
  int width = 1;
  int height = 1;
  // Writable by compute kernels (image load/store).
  bool enableRandomWrite = false;
  // Nearest sampling when the image is read scaled (blocky up-sampling); bilinear otherwise.
  bool pointFilter = false;
};

// An RGBA8 image on the installed renderer's image device, usable as a copy source, a copy
// target and a compute image. The storage is made on Create and freed on Release (or when the
// object goes); a texture made by one renderer means nothing to another and is dropped then.
class RenderTexture {
 public:
  explicit RenderTexture(const RenderTextureDescriptor& descriptor);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  // Makes a created texture from a descriptor (nullptr, logged, when the device cannot).
  static std::unique_ptr<RenderTexture> Make(const RenderTextureDescriptor& descriptor);

  bool Create();
  void Release();
  bool IsCreated() const;

  int width() const { return descriptor_.width; }
  int height() const { return descriptor_.height; }
  const RenderTextureDescriptor& descriptor() const { return descriptor_; }
  // Changes the size or sampling; takes effect on the next Create.
  void SetDescriptor(const RenderTextureDescriptor& descriptor) { descriptor_ = descriptor; }

  // Pixels, RGBA, bottom row first; false when not created.
  bool Write(const std::vector<std::uint8_t>& rgba);
  bool Read(std::vector<std::uint8_t>& rgba) const;

  // The device's handle (0 when not created on the current device).
  std::uint32_t handle() const;

  // Wraps an image the device owns (the frame a camera drew); never freed through this object.
  static std::unique_ptr<RenderTexture> Borrow(std::uint64_t deviceId, std::uint32_t handle,
                                               const RenderTextureDescriptor& descriptor);

 private:
  RenderTextureDescriptor descriptor_;
  std::uint64_t deviceId_ = 0;
  std::uint32_t handle_ = 0;
  bool borrowed_ = false;
};

}  // namespace engine
