/*
 * Keeps pictures as RGBA pixels in memory and uploads them to the renderer only when a texture is
 * asked for. Load decodes a file, flips its rows and hands them to Create, which checks the size;
 * results go into one cache shared by the process. The pixels stay after the upload, so the
 * texture can be made again for another renderer.
 */
#include "engine/ui/sprite.h"

#include <cstring>
#include <map>

#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// std::less<> lets find() take a string_view without building a string. A null entry marks a path
// that failed before.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
  return cache;
}

}  // namespace

Sprite::~Sprite() {
  // A handle means something only to the renderer that made it; in another one the same id could
  // belong to a different texture.
  if (texture_.id != 0 && textureOwner_ == Renderer::Get().instanceId()) {
    Renderer::Get().DestroyTexture(texture_);
  }
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<Sprite> sprite;
  if (const auto file = Resources::ResolveFile(resourcePath, {".png"}, "sprite")) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which is why a row below is w *
    // 4 bytes.
    stbi_uc* data = stbi_load(file->string().c_str(), &w, &h, &channels, 4);
    if (!data) {
      Log::Error("Sprite \"" + std::string(resourcePath) + "\" is not a readable image: " +
                 (stbi_failure_reason() ? stbi_failure_reason() : "unknown error"));
    } else {
      // Files start with the top row; sprites keep the bottom row first like the screen.
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                       4);
      const std::size_t row = static_cast<std::size_t>(w) * 4;
      for (int y = 0; y < h; ++y) {
        // With three rows, row 0 of the file lands in row 2 and row 1 stays in the middle.
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row,
                    data + static_cast<std::size_t>(y) * row, row);
      }
      stbi_image_free(data);
      sprite = Create(std::string(resourcePath), w, h, std::move(pixels));
    }
  }
  // Stored even when null, so a later call returns at the lookup and does not try or log again.
  cache.emplace(std::string(resourcePath), sprite);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height,
                                       std::vector<std::uint8_t> rgba) {
  // The sign is tested first because a negative size would wrap to a huge value in the casts.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("Sprite \"" + name + "\": " + std::to_string(rgba.size()) + " bytes do not make a " +
               std::to_string(width) + " x " + std::to_string(height) + " RGBA picture");
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->name_ = std::move(name);
  sprite->width_ = width;
  sprite->height_ = height;
  sprite->pixels_ = std::move(rgba);
  return sprite;
}

void Sprite::ClearCache() {
  // Sprites still held elsewhere live on, but a later Load of the same path makes a separate
  // object.
  Cache().clear();
}

TextureHandle Sprite::texture() const {
  Renderer& r = Renderer::Get();
  // An id of 0 counts as not made yet, so creation is attempted again on the next call.
  if (textureOwner_ != r.instanceId() || texture_.id == 0) {
    texture_ = r.CreateTexture(width_, height_, pixels_.data(), true);
    textureOwner_ = r.instanceId();
  }
  return texture_;
}

}  // namespace engine
