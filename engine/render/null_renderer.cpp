/*
 * Does the bookkeeping of a renderer without a graphics device: it hands out texture ids, counts
 * submissions and answers pixel requests with failure. Overlay geometry still goes through the
 * base class, and Draw fills the statistics by prediction from the gathered frame.
 */
#include "engine/render/null_renderer.h"

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine {

NullRenderer::NullRenderer(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}

TextureHandle NullRenderer::CreateTexture(int w, int h, const std::uint8_t* /*rgba*/,
                                          bool /*linearFilter*/) {
  ++texturesCreated_;
  ++liveTextures_;
  // Ids start at 1, and DestroyTexture ignores id 0.
  return TextureHandle{nextTexture_++, w, h};
}

void NullRenderer::UpdateTexture(TextureHandle /*texture*/, const std::uint8_t* /*rgba*/) {}

void NullRenderer::DestroyTexture(TextureHandle texture) {
  if (texture.id != 0 && liveTextures_ > 0) --liveTextures_;
}

void NullRenderer::SubmitOverlay(TextureHandle tex, const Vertex2D* verts, std::size_t count) {
  ++overlaySubmissions_;
  overlayVertices_ += static_cast<std::int64_t>(count);
  Renderer::SubmitOverlay(tex, verts, count);
}

void NullRenderer::Resize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  // Screen gets the clamped values, so both agree when a zero or negative size becomes 1.
  Screen::SetSize(width_, height_);
}

void NullRenderer::Draw(const FrameData& frame, FrameStats& stats) {
  // After-overlay callbacks draw with GL; there is none here.
  stats = FrameBuilder::Predict(frame);
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
  Log::Error("Screenshot " + path + ": the null renderer draws no pixels");
  return false;
}

bool NullRenderer::SaveScreenshot(const std::string& path, int /*width*/, int /*height*/) {
  return SaveScreenshot(path);
}

bool NullRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // Old contents and sizes are cleared so that a caller cannot mistake them for a new frame.
  rgba.clear();
  width = height = 0;
  return false;
}

}  // namespace engine
