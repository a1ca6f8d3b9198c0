#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

// One baked glyph. Offsets are pixels from the pen on the baseline, y up; uv address the
// atlas (v = 0 at its first row).
struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
  bool visible = false;
};

// A TrueType font baked at one pixel height into an atlas (Latin-1), for 3D labels and the UI.
class Font {
 public:
  // Reads and bakes a .ttf file; nullptr (logged) when it is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight = 64.0f);
  // "fonts/Comfortaa-Bold.ttf" under the content folder at 64 px, loaded once.
  static std::shared_ptr<Font> Default();

  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }    // above the baseline, positive
  float descent() const { return descent_; }  // below the baseline, negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The glyph for a code point; '?' for one the font does not cover.
  const Glyph& Find(char32_t c) const;
  float Kerning(char32_t a, char32_t b) const;
  // Width in pixels of one line of UTF-8 text.
  float MeasureWidth(std::string_view utf8) const;

  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  // White RGBA with the glyph coverage in alpha.
  const std::vector<std::uint8_t>& atlasRGBA() const { return atlas_; }
  // The atlas as a texture of the installed renderer (made on first use per renderer).
  TextureHandle texture() const;

  // Decodes UTF-8; invalid bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view utf8);

 private:
  Font() = default;
  std::vector<std::uint8_t> fontData_;
  std::vector<Glyph> glyphs_;  // index: code point up to 255
  Glyph fallback_;
  float pixelHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 0;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<std::uint8_t> atlas_;
  struct Info;
  std::shared_ptr<Info> info_;
  mutable TextureHandle texture_;
  mutable std::uint64_t textureOwner_ = 0;
};

}  // namespace engine
