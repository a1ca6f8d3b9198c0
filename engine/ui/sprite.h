#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_types.h"

namespace engine {

// A picture for images: RGBA pixels (bottom row first, so uv (0, 0) is the lower-left
// corner) and the texture made from them on first use by the installed renderer.
class Sprite {
 public:
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // The PNG at a resource path such as "Sprites/MusicOn" (<content>/Resources/<path>.png),
  // loaded once and shared, so the same path always gives the same sprite. A path that is
  // unsafe, missing or not an image is logged once and gives nullptr.
  static std::shared_ptr<Sprite> Load(std::string_view resourcePath);
  // A sprite from pixels made in code; `rgba` holds width * height * 4 bytes, bottom row
  // first. nullptr (logged) when the sizes do not fit.
  static std::shared_ptr<Sprite> Create(std::string name, int width, int height,
                                        std::vector<std::uint8_t> rgba);
  // Forgets loaded sprites and failed paths (tests, content reloads).
  static void ClearCache();

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The texture of the installed renderer (made again when the renderer changed).
  TextureHandle texture() const;

 private:
  Sprite() = default;
  std::string name_;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  mutable TextureHandle texture_;
  mutable std::uint64_t textureOwner_ = 0;
};

}  // namespace engine
