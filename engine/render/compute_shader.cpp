/*
 * Loads compute programs, builds their kernels on demand and dispatches them on the current image
 * device. Load shares one object per path, so values set by one user remain set for the others.
 * Callers look up an index with FindKernel, bind images to it, set parameters and then call
 * Dispatch. Kernel handles belong to the device that built them, so after a device change
 * FindKernel has to run again before Dispatch reaches the new device.
 */
#include "engine/render/compute_shader.h"

#include <map>

#include "engine/core/log.h"
#include "engine/render/image_device.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {
// The transparent comparator lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<ComputeShader>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<ComputeShader>, std::less<>> cache;
  return cache;
}

}  // namespace

ComputeShader::ComputeShader(std::string path, std::string source)
    : path_(std::move(path)), source_(std::move(source)) {}

ComputeShader::~ComputeShader() {
  ImageDevice& device = ImageDevice::Current();
  for (const Kernel& k : kernels_) {
    // A handle means something only to the device that made it, so those from another device are
    // left alone.
    if (k.handle && k.deviceId == device.id()) device.DestroyKernel(k.handle);
  }
}

std::shared_ptr<ComputeShader> ComputeShader::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  // Only successful loads are stored, so a missing file is looked for again on the next call.
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  if (!IsValidResourcePath(resourcePath)) {
    Log::Error("Compute program path rejected (must be a relative path inside Resources): " +
               std::string(resourcePath));
    return nullptr;
  }
  std::string why;
  auto source = ReadResourceText(resourcePath, ".comp", why);
  if (!source) {
    Log::Error("Compute program not found: " + std::string(resourcePath) + " (" + why + ")");
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<ComputeShader> shader(
      new ComputeShader(std::string(resourcePath), std::move(*source)));
  cache.emplace(std::string(resourcePath), shader);
  return shader;
}

// Programs still held by callers stay alive. The next Load of the same path reads the file again
// and returns a separate object with its own parameters.
void ComputeShader::ClearCache() {
  Cache().clear();
}

bool ComputeShader::supported() const {
  return ImageDevice::Current().supportsCompute();
}

// Kernels are appended or rebuilt in place and not erased, so an index stays valid for the life of
// the program, even across a device change.
int ComputeShader::FindKernel(std::string_view name) {
  ImageDevice& device = ImageDevice::Current();
  for (std::size_t i = 0; i < kernels_.size(); ++i) {
    Kernel& k = kernels_[i];
    if (k.name != name) continue;
    if (k.deviceId == device.id()) return static_cast<int>(i);
    // With the handle at zero, Dispatch skips the device call if the rebuild below fails.
    k.handle = 0;  // made on another device: build it again here
    k.deviceId = 0;
  }
  if (!device.supportsCompute()) return -1;
  const std::string macro = "KERNEL_" + std::string(name);
  // A plain text search, so a name that appears nowhere in the source is reported here and does
  // not reach the compiler.
  if (source_.find(macro) == std::string::npos) {
    Log::Error("Compute program " + path_ + " has no kernel " + std::string(name));
    return -1;
  }
  std::string error;
  const std::uint32_t handle =
      device.CompileKernel(source_, std::string(name), path_ + ":" + std::string(name), error);
  if (!handle) {
    Log::Error("Compute program " + path_ + ": " + error);
    return -1;
  }
  // Reuses the entry left by an earlier device, keeping its index and its bound images.
  for (std::size_t i = 0; i < kernels_.size(); ++i) {
    if (kernels_[i].name == name) {
      kernels_[i].handle = handle;
      kernels_[i].deviceId = device.id();
      return static_cast<int>(i);
    }
  }
  kernels_.push_back(Kernel{std::string(name), device.id(), handle, {}});
  return static_cast<int>(kernels_.size() - 1);
}

// Setting a name again replaces both its kind and its value, so each name has one entry.
void ComputeShader::SetParam(std::string_view name, KernelParam::Kind kind, int i, float f) {
  for (KernelParam& p : params_) {
    if (p.name == name) {
      p.kind = kind;
      p.i = i;
      p.f = f;
      return;
    }
  }
  params_.push_back(KernelParam{std::string(name), kind, i, f});
}

void ComputeShader::SetInt(std::string_view name, int value) {
  SetParam(name, KernelParam::Kind::Int, value, 0.0f);
}
void ComputeShader::SetFloat(std::string_view name, float value) {
  SetParam(name, KernelParam::Kind::Float, 0, value);
}
void ComputeShader::SetBool(std::string_view name, bool value) {
  SetParam(name, KernelParam::Kind::Bool, value ? 1 : 0, 0.0f);
}

void ComputeShader::SetTexture(int kernel, std::string_view name, const RenderTexture& texture) {
  // The -1 of a failed FindKernel is ignored here and in Dispatch, so callers may pass it on.
  if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return;
  auto& images = kernels_[static_cast<std::size_t>(kernel)].images;
  for (KernelImage& img : images) {
    if (img.name == name) {
      // The handle is read now, so a texture whose handle changes later must be set again.
      img.image = texture.handle();
      return;
    }
  }
  images.push_back(KernelImage{std::string(name), texture.handle()});
}

void ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
  if (kernel < 0 || kernel >= static_cast<int>(kernels_.size())) return;
  const Kernel& k = kernels_[static_cast<std::size_t>(kernel)];
  // Logged before the device check, so the record also holds dispatches that the device did not
  // run.
  dispatches_.push_back(DispatchRecord{k.name, groupsX, groupsY, groupsZ});
  ImageDevice& device = ImageDevice::Current();
  if (k.deviceId != device.id() || !k.handle) return;
  device.Dispatch(k.handle, params_, k.images, groupsX, groupsY, groupsZ);
}

}  // namespace engine
