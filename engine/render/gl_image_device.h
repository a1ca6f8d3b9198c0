#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/gl_shader_library.h"
#include "engine/render/image_device.h"
#include "engine/render/render_types.h"

namespace engine {

class Camera;

// The frame a camera has just drawn: the framebuffer drawn into (multisampled or not), the
// single-sampled one that holds its colour texture, and the size.
struct GlFrameTarget {
  std::uint32_t drawFbo = 0;
  std::uint32_t resolveFbo = 0;
  std::uint32_t colorTex = 0;
  int width = 1, height = 1;
};

// Images, full-screen passes and compute kernels on the GL context; also runs a camera's image
// effects between the 3D view and the overlay. Compute needs OpenGL 4.3; on an older context
// kernels are not found (the effects pass frames through).
class GlImageDevice : public ImageDevice {
 public:
  explicit GlImageDevice(const std::string& shaderDir);
  ~GlImageDevice() override;

  bool supportsCompute() const override { return compute_; }
  bool supportsShaders() const override { return true; }
  std::uint32_t CreateImage(const RenderTextureDescriptor& descriptor) override;
  void DestroyImage(std::uint32_t image) override;
  bool WriteImage(std::uint32_t image, const std::vector<std::uint8_t>& rgba) override;
  bool ReadImage(std::uint32_t image, std::vector<std::uint8_t>& rgba) override;
  void Copy(std::uint32_t source, std::uint32_t target, const Material* material) override;
  std::uint32_t CompileKernel(const std::string& source, const std::string& kernel,
                              const std::string& label, std::string& error) override;
  void DestroyKernel(std::uint32_t kernel) override;
  void Dispatch(std::uint32_t kernel, const std::vector<KernelParam>& params,
                const std::vector<KernelImage>& images, int groupsX, int groupsY,
                int groupsZ) override;
  void Finish() override;

  // After the 3D view of `camera` is drawn: keeps its depth when the camera asks for a depth
  // texture, runs its enabled image effects in order and draws the last image back into the
  // frame. Nothing happens (no pass at all) for a camera with neither. Adds the passes to
  // `stats`; leaves the frame's draw framebuffer bound.
  void RunCameraEffects(Camera* camera, const GlFrameTarget& frame, FrameStats& stats);

  // The depth of the last frame whose camera asked for it, 0 (near) .. 1 (far), bottom row
  // first; false when there is none.
  bool ReadCameraDepth(std::vector<float>& depth, int& width, int& height);
  std::uint32_t cameraDepthTexture() const { return depthTex_; }

  GlShaderLibrary& shaders() { return shaders_; }

 private:
  struct Image {
    RenderTextureDescriptor descriptor;
    std::uint32_t tex = 0;
    std::uint32_t fbo = 0;
    bool owned = true;
  };
  std::uint32_t FboOf(Image& image);
  void DrawFullScreen(std::uint32_t sourceTex, bool pointFilter, std::uint32_t fbo, int width,
                      int height, const Material* material);
  void KeepDepth(const GlFrameTarget& frame);

  std::string shaderDir_;
  bool compute_ = false;
  GlShaderLibrary shaders_;
  GlProgram copy_;
  std::uint32_t vao_ = 0;
  std::unordered_map<std::uint32_t, Image> images_;
  std::uint32_t nextImage_ = 1;
  std::unordered_map<std::uint32_t, std::unique_ptr<GlProgram>> kernels_;
  std::uint32_t nextKernel_ = 1;
  // The camera's frame as a borrowed image, and the effects' ping-pong pair.
  std::uint32_t frameImage_ = 0;
  std::unique_ptr<RenderTexture> frameView_;
  std::unique_ptr<RenderTexture> ping_[2];
  std::uint32_t depthTex_ = 0, depthFbo_ = 0;
  int depthWidth_ = 0, depthHeight_ = 0;
  bool depthValid_ = false;
};

}  // namespace engine
