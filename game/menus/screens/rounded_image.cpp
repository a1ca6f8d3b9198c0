/*
 * Computes an alpha mask on the CPU and hands it to the Image as a sprite. Awake and LateUpdate
 * both call Rebuild, which compares the rectangle, radius and ring with the last built values and
 * calls SpriteFor only on a difference or when the Image has no sprite. SpriteFor scales the
 * request to the size limit, looks it up in a cache shared by all instances and rasterises it
 * pixel by pixel on a miss.
 */
#include "game/menus/screens/rounded_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace {
// Signed distance from a point to a rounded rectangle centred at the origin.
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
  // With half sizes 50 and 20 and r = 20, the point (50, 0) gives qx = 20 and qy = 0, so the
  // distance is 20 - 20 = 0, on the edge; the centre gives -20.
  const float qx = std::abs(px) - (halfW - r);
  const float qy = std::abs(py) - (halfH - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
// Large shapes are drawn at reduced resolution: the GPU stretches them back smoothly.
constexpr int kMaxSide = 512;
}  // namespace

std::shared_ptr<engine::Sprite> RoundedImage::SpriteFor(int width, int height, float radius,
                                                        float ring) {
  width = std::max(width, 2);
  height = std::max(height, 2);
  // A 1024x256 request shrinks by 0.5 to 512x128, and radius and ring shrink along with it.
  const float shrink = std::min(1.0f, static_cast<float>(kMaxSide) / std::max(width, height));
  const int w = std::max(2, static_cast<int>(std::lround(width * shrink)));
  const int h = std::max(2, static_cast<int>(std::lround(height * shrink)));
  const float halfW = w * 0.5f, halfH = h * 0.5f;
  float r = radius < 0.0f ? std::min(halfW, halfH) : radius * shrink;
  r = std::clamp(r, 0.0f, std::min(halfW, halfH));
  const float ringPx = std::max(0.0f, ring * shrink);

  using Key = std::tuple<int, int, int, int>;
  // Weak pointers let a sprite die with its last user; an expired entry is rebuilt and overwritten
  // below.
  static std::map<Key, std::weak_ptr<engine::Sprite>> cache;
  // Radius and ring are keyed in quarter pixels, so radii of 10.0 and 10.1 both become 40 and
  // share a sprite.
  const Key key{w, h, static_cast<int>(std::lround(r * 4)),
                static_cast<int>(std::lround(ringPx * 4))};
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto live = it->second.lock()) return live;
  }

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d = RoundedBoxDistance(x + 0.5f - halfW, y + 0.5f - halfH, halfW, halfH, r);
      // A pixel centre on the edge (d = 0) gets half coverage, and the ramp runs half a pixel to
      // either side.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Cuts the inside out again: with ringPx = 4, d = -2 stays opaque while d = -10 becomes
      // transparent.
      if (ringPx > 0.0f) coverage = std::min(coverage, std::clamp(d + ringPx + 0.5f, 0.0f, 1.0f));
      rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  auto sprite = engine::Sprite::Create(
      "RoundedImage " + std::to_string(w) + "x" + std::to_string(h), w, h, std::move(rgba));
  cache[key] = sprite;
  return sprite;
}

void RoundedImage::Awake() {
  Rebuild();
}

void RoundedImage::LateUpdate() {
  Rebuild();
}

void RoundedImage::Rebuild() {
  auto* image = gameObject().GetComponent<engine::Image>();
  auto* rt = gameObject().GetComponent<engine::RectTransform>();
  if (!image || !rt) return;
  const engine::Vec2 size = rt->rect().size();
  // Compared with the last built size, not last frame's, so slow drift still triggers a rebuild
  // once it adds up to a unit.
  if (std::abs(size.x - builtSize_.x) < 1.0f && std::abs(size.y - builtSize_.y) < 1.0f &&
      radius == builtRadius_ && ring == builtRing_ && image->sprite) {
    return;
  }
  builtSize_ = size;
  builtRadius_ = radius;
  builtRing_ = ring;
  image->sprite = SpriteFor(static_cast<int>(std::lround(size.x)),
                            static_cast<int>(std::lround(size.y)), radius, ring);
}
