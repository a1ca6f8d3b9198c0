#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/gl_stream_buffer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

struct __GLsync;

namespace engine {

class Mesh;
class GlImageDevice;
class GlProgram;

struct GLRendererOptions : WindowOptions {
  // Multisampling of the frame; -1 picks 4 for a visible window and none offscreen (exact,
  // cheap pixels for tests and screenshots).
  int msaaSamples = -1;
  // Shader folder; <content>/shaders when empty.
  std::string shaderDir;
};

// OpenGL 3.3 core renderer. It always draws into its own framebuffer of the screen size;
// with a visible window that frame is copied to the window and swapped, offscreen it stays
// in the framebuffer (screenshots and image tests read it from there).
class GLRenderer : public Renderer {
 public:
  // Opens the window (or the offscreen surface) when none exists, then builds the GL
  // resources. nullptr with `error` set (and logged) when there is no usable GL.
  static std::unique_ptr<GLRenderer> Create(const GLRendererOptions& options,
                                            std::string* error = nullptr);
  ~GLRenderer() override;

  TextureHandle CreateTexture(int w, int h, const std::uint8_t* rgba,
                              bool linearFilter = true) override;
  void UpdateTexture(TextureHandle texture, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureHandle texture) override;
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void Resize(int width, int height) override;
  bool isGpu() const override { return true; }
  bool SaveScreenshot(const std::string& path) override;
  bool SaveScreenshot(const std::string& path, int width, int height) override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  // Draws the main camera's view at width x height into a fresh target and reads it back
  // (bottom row first). The on-screen frame is left as it was.
  bool CaptureCamera(int width, int height, std::vector<std::uint8_t>& rgba);

  const std::string& deviceName() const { return deviceName_; }
  bool offscreen() const { return offscreen_; }
  ImageDevice& imageDevice() override;
  GlImageDevice& glImages() { return *images_; }

 protected:
  void Draw(const FrameData& frame, FrameStats& stats) override;
  void Present() override;

 private:
  GLRenderer() = default;
  struct Target {
    std::uint32_t fbo = 0, colorTex = 0, depthRb = 0;
    std::uint32_t msFbo = 0, msColorRb = 0, msDepthRb = 0;
    int width = 0, height = 0, samples = 0;
  };
  struct GpuMesh {
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    std::uint32_t version = 0;
  };
  bool Init(const GLRendererOptions& options, std::string& error);
  bool MakeTarget(Target& t, int width, int height, int samples, std::string& error);
  void FreeTarget(Target& t);
  void DrawInto(Target& t, const FrameData& frame, FrameStats& stats, bool withOverlay);
  void ReadTarget(const Target& t, std::vector<std::uint8_t>& rgba);
  GpuMesh& Upload(const Mesh& mesh);
  void ReleaseMeshes();
  void BindInstances(std::size_t firstInstance);
  void BindTextVertices(std::size_t firstVertex);
  void SetSceneUniforms(GlProgram& p, const FrameData& frame);
  void SetLightUniforms(GlProgram& p);
  // The program a batch's material draws with (lit_ unless it names a program of its own).
  GlProgram& ProgramFor(const Material& m);
  void DrawBatches(const std::vector<MeshBatch*>& batches, std::size_t offsetBase,
                   FrameStats& stats);
  void EnsureQuadIndices(std::size_t quads);
  void WaitForFrameSlot();
  void EndFrameSlot();

  bool offscreen_ = false;
  int width_ = 1, height_ = 1;
  int samples_ = 0;
  std::string deviceName_;
  Target main_;
  GlProgram lit_, sky_, shadow_, line_, particle_, textured_;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::vector<std::uint64_t> released_;
  std::uint32_t emptyVao_ = 0;
  GlStreamBuffer instanceVbo_;
  std::vector<InstanceData> instanceStaging_;
  std::vector<TexturedVertex> textStaging_;
  std::vector<std::size_t> batchOffsets_;
  std::uint32_t lineVao_ = 0;
  GlStreamBuffer lineVbo_, lineIbo_;
  std::uint32_t particleVao_ = 0, particleCornerVbo_ = 0;
  GlStreamBuffer particleVbo_;
  std::uint32_t textVao_ = 0, quadIbo_ = 0;
  GlStreamBuffer textVbo_;
  std::size_t quadIndexCapacity_ = 0;
  std::uint32_t overlayVao_ = 0;
  GlStreamBuffer overlayVbo_;
  std::uint32_t whiteTexture_ = 0;
  static constexpr int kFramesInFlight = 2;
  __GLsync* frameFences_[kFramesInFlight] = {};
  int frameSlot_ = 0;
  std::unique_ptr<GlImageDevice> images_;
  const FrameData* drawing_ = nullptr;
};

}  // namespace engine
