#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image_device.h"
#include "engine/render/render_texture.h"

namespace engine {

// A compute program read from a resource path ("ConvolutionKernels/GaussianBlur" is the GLSL
// file <content>/Resources/ConvolutionKernels/GaussianBlur.comp). The file holds several
// kernels, each the code under `#ifdef KERNEL_<Name>`; a kernel is compiled the first time it
// is found. Values set by name go to every kernel; images are bound per kernel.
class ComputeShader {
 public:
  ~ComputeShader();
  ComputeShader(const ComputeShader&) = delete;
  ComputeShader& operator=(const ComputeShader&) = delete;

  // Cached per path; nullptr, logged, when the file is missing or the path is unsafe.
  static std::shared_ptr<ComputeShader> Load(std::string_view resourcePath);
  static void ClearCache();

  const std::string& path() const { return path_; }
  // False on a device without compute: kernels are then never found.
  bool supported() const;

  // The kernel's index, or -1 (logged) when the file has no such kernel or it does not build.
  int FindKernel(std::string_view name);
  void SetInt(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTexture(int kernel, std::string_view name, const RenderTexture& texture);
  // Runs the kernel over groupsX x groupsY x groupsZ thread groups.
  void Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

  // Every dispatch since the program was loaded (or the log was cleared), in order.
  struct DispatchRecord {
    std::string kernel;
    int x = 0, y = 0, z = 0;
  };
  const std::vector<DispatchRecord>& dispatches() const { return dispatches_; }
  void ClearDispatches() { dispatches_.clear(); }

 private:
  ComputeShader(std::string path, std::string source);
  void SetParam(std::string_view name, KernelParam::Kind kind, int i, float f);

  struct Kernel {
    std::string name;
    std::uint64_t deviceId = 0;
    std::uint32_t handle = 0;
    std::vector<KernelImage> images;
  };
  std::string path_;
  std::string source_;
  std::vector<Kernel> kernels_;
  std::vector<KernelParam> params_;
  std::vector<DispatchRecord> dispatches_;
};

}  // namespace engine
