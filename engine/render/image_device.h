#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_texture.h"

namespace engine {

class Material;

// A value handed to a compute kernel by name.
struct KernelParam {
  enum class Kind { Int, Float, Bool };
  std::string name;
  Kind kind = Kind::Int;
  int i = 0;
  float f = 0.0f;
};

// An image bound to a compute kernel by name.
struct KernelImage {
  std::string name;
  std::uint32_t image = 0;
};

// The part of a renderer that works on whole images: render textures, copies (plain or
// through a material's full-screen shader) and compute kernels. The GL renderer's device runs
// on the graphics card; the null renderer's keeps images in memory, copies them, and has
// neither shaders nor compute (a material copy is then a plain copy).
class ImageDevice {
 public:
  ImageDevice();
  virtual ~ImageDevice();
  ImageDevice(const ImageDevice&) = delete;
  ImageDevice& operator=(const ImageDevice&) = delete;

  // The installed renderer's device.
  static ImageDevice& Current();
  // Unique per device object.
  std::uint64_t id() const { return id_; }

  virtual bool supportsCompute() const = 0;
  virtual bool supportsShaders() const = 0;

  // 0, logged, when the image cannot be made.
  virtual std::uint32_t CreateImage(const RenderTextureDescriptor& descriptor) = 0;
  virtual void DestroyImage(std::uint32_t image) = 0;
  virtual bool WriteImage(std::uint32_t image, const std::vector<std::uint8_t>& rgba) = 0;
  virtual bool ReadImage(std::uint32_t image, std::vector<std::uint8_t>& rgba) = 0;
  // Draws `source` over the whole of `target`, sampled as the source's descriptor says, through
  // `material`'s shader when given ("_MainTex" is the source).
  virtual void Copy(std::uint32_t source, std::uint32_t target, const Material* material) = 0;

  // A kernel of a compute program: the source is compiled with KERNEL_<name> defined. 0 with
  // `error` set on failure.
  virtual std::uint32_t CompileKernel(const std::string& source, const std::string& kernel,
                                      const std::string& label, std::string& error) = 0;
  virtual void DestroyKernel(std::uint32_t kernel) = 0;
  virtual void Dispatch(std::uint32_t kernel, const std::vector<KernelParam>& params,
                        const std::vector<KernelImage>& images, int groupsX, int groupsY,
                        int groupsZ) = 0;

  // Waits until every pass handed to the device has run (for timing).
  virtual void Finish() {}

  // Copies and dispatches since the device was made.
  std::int64_t passes() const { return passes_; }

 protected:
  std::int64_t passes_ = 0;

 private:
  std::uint64_t id_;
};

}  // namespace engine
