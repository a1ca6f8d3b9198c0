#pragma once
#include <unordered_map>

#include "engine/render/image_device.h"

namespace engine {

// Images in memory for renderers without a graphics card: copies resample (nearest or
// bilinear, as the source says); there are no shaders (a material copy is a plain copy) and
// no compute.
class CpuImageDevice : public ImageDevice {
 public:
  bool supportsCompute() const override { return false; }
  bool supportsShaders() const override { return false; }
  std::uint32_t CreateImage(const RenderTextureDescriptor& descriptor) override;
  void DestroyImage(std::uint32_t image) override;
  bool WriteImage(std::uint32_t image, const std::vector<std::uint8_t>& rgba) override;
  bool ReadImage(std::uint32_t image, std::vector<std::uint8_t>& rgba) override;
  void Copy(std::uint32_t source, std::uint32_t target, const Material* material) override;
  std::uint32_t CompileKernel(const std::string& source, const std::string& kernel,
                              const std::string& label, std::string& error) override;
  void DestroyKernel(std::uint32_t /*kernel*/) override {}
  void Dispatch(std::uint32_t /*kernel*/, const std::vector<KernelParam>& /*params*/,
                const std::vector<KernelImage>& /*images*/, int /*groupsX*/, int /*groupsY*/,
                int /*groupsZ*/) override {}

  std::size_t liveImages() const { return images_.size(); }

 private:
  struct Image {
    RenderTextureDescriptor descriptor;
    std::vector<std::uint8_t> rgba;
  };
  std::unordered_map<std::uint32_t, Image> images_;
  std::uint32_t next_ = 1;
};

}  // namespace engine
