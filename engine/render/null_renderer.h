#pragma once
#include "engine/render/renderer.h"

namespace engine {

// Draws nothing, for tests and headless runs: still gathers the scene every frame (so camera
// brains move cameras and the stats count the draws a GPU would make), accepts textures and
// overlays, and counts submissions.
class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(int width = 540, int height = 960);

  TextureHandle CreateTexture(int w, int h, const std::uint8_t* rgba,
                              bool linearFilter = true) override;
  void UpdateTexture(TextureHandle texture, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureHandle texture) override;
  void SubmitOverlay(TextureHandle tex, const Vertex2D* verts, std::size_t count) override;
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void Resize(int width, int height) override;
  bool isGpu() const override { return false; }
  bool SaveScreenshot(const std::string& path) override;
  bool SaveScreenshot(const std::string& path, int width, int height) override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  // Submission counters since construction.
  int texturesCreated() const { return texturesCreated_; }
  int liveTextures() const { return liveTextures_; }
  std::int64_t overlaySubmissions() const { return overlaySubmissions_; }
  std::int64_t overlayVerticesSubmitted() const { return overlayVertices_; }

 protected:
  void Draw(const FrameData& frame, FrameStats& stats) override;

 private:
  int width_, height_;
  std::uint32_t nextTexture_ = 1;
  int texturesCreated_ = 0;
  int liveTextures_ = 0;
  std::int64_t overlaySubmissions_ = 0;
  std::int64_t overlayVertices_ = 0;
};

}  // namespace engine
