/*
 * Bakes the printable Latin-1 glyphs of a TrueType file into one texture atlas and answers layout
 * questions about them. Load does the parsing and packing once; Find, Kerning and MeasureWidth
 * then work from the baked glyph table and the parsed font. The atlas stays in memory, so
 * texture() can upload it again when a different renderer is installed.
 */
#include "engine/render/font.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
};

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font not found: " + path);
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->info_ = std::make_shared<Info>();
  // stb_truetype keeps this pointer instead of copying the bytes, so fontData_ must stay unchanged
  // for as long as info_ is used; Kerning reads through it long after loading.
  const unsigned char* data = f->fontData_.data();
  if (f->fontData_.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
      !stbtt_InitFont(&f->info_->font, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    Log::Error("Not a TrueType font: " + path);
    return nullptr;
  }
  f->pixelHeight_ = pixelHeight;
  // This scale makes ascent minus descent equal pixelHeight; the line gap comes on top of that.
  f->scale_ = stbtt_ScaleForPixelHeight(&f->info_->font, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info_->font, &ascent, &descent, &gap);
  f->ascent_ = static_cast<float>(ascent) * f->scale_;
  f->descent_ = static_cast<float>(descent) * f->scale_;
  f->lineGap_ = static_cast<float>(gap) * f->scale_;

  // Grow the atlas until Latin-1 fits.
  std::vector<stbtt_packedchar> ascii(95), latin(96);
  std::vector<unsigned char> alpha;
  bool packed = false;
  // Each try starts over with a cleared square of twice the side, 256 up to 4096. Packing counts
  // as done only when both ranges fit completely.
  for (int size = 256; size <= 4096 && !packed; size *= 2) {
    f->atlasWidth_ = size;
    f->atlasHeight_ = size;
    alpha.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = pixelHeight;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin.data();
    packed = stbtt_PackFontRanges(&pc, data, 0, ranges, 2) != 0;
    stbtt_PackEnd(&pc);
  }
  if (!packed) {
    Log::Error("Font " + path + ": glyphs do not fit an atlas at " + std::to_string(pixelHeight) +
               " px");
    return nullptr;
  }
  // Codes 0-31 and 127-159 keep empty entries, which Find never returns.
  f->glyphs_.assign(256, Glyph{});
  auto take = [&](const std::vector<stbtt_packedchar>& chars, int first) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      float x = 0, y = 0;
      stbtt_aligned_quad q;
      stbtt_GetPackedQuad(chars.data(), f->atlasWidth_, f->atlasHeight_, static_cast<int>(i), &x,
                          &y, &q, 0);
      Glyph& g = f->glyphs_[static_cast<std::size_t>(first) + i];
      g.x0 = q.x0;
      g.x1 = q.x1;
      // The flip swaps top and bottom: a quad from -40 to 10 in stb's terms becomes y0 = -10 and
      // y1 = 40. The v coordinates swap with it, so the glyph stays upright.
      g.y0 = -q.y1;  // stb's y grows downwards
      g.y1 = -q.y0;
      g.u0 = q.s0;
      g.v0 = q.t1;
      g.u1 = q.s1;
      g.v1 = q.t0;
      g.advance = chars[i].xadvance;
      // A glyph without ink, such as the space, has an empty quad but still moves the pen by its
      // advance.
      g.visible = q.x1 > q.x0 && q.y1 > q.y0;
    }
  };
  take(ascii, 32);
  take(latin, 160);
  f->fallback_ = f->glyphs_['?'];
  f->atlas_.resize(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    f->atlas_[i * 4 + 0] = 255;
    f->atlas_[i * 4 + 1] = 255;
    f->atlas_[i * 4 + 2] = 255;
    f->atlas_[i * 4 + 3] = alpha[i];
  }
  return f;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  // A failed load is remembered too, so a missing file is logged once and later calls return
  // nullptr at once.
  static bool tried = false;
  if (!tried) {
    tried = true;
    font = Load((std::filesystem::path(Application::contentPath()) / "fonts" / "Comfortaa-Bold.ttf")
                    .string(),
                64.0f);
  }
  return font;
}

const Glyph& Font::Find(char32_t c) const {
  if (c < glyphs_.size() && (c >= 32 && (c < 127 || c >= 160))) return glyphs_[c];
  return fallback_;
}

float Font::Kerning(char32_t a, char32_t b) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a),
                                                          static_cast<int>(b))) *
         scale_;
}

float Font::MeasureWidth(std::string_view utf8) const {
  const std::u32string s = DecodeUtf8(utf8);
  float w = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    w += Find(s[i]).advance;
    // Kerning applies between neighbours only, so "AV" is advance(A) + kerning(A, V) + advance(V).
    // Line breaks get no special treatment.
    if (i + 1 < s.size()) w += Kerning(s[i], s[i + 1]);
  }
  return w;
}

TextureHandle Font::texture() const {
  Renderer& r = Renderer::Get();
  // The handle is tied to the renderer that made it, so a change of instance id forces a new
  // upload.
  if (textureOwner_ != r.instanceId() || texture_.id == 0) {
    texture_ = r.CreateTexture(atlasWidth_, atlasHeight_, atlas_.data(), true);
    textureOwner_ = r.instanceId();
  }
  return texture_;
}

std::u32string Font::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length. For C3 A9 it is 2; the lead keeps its low bits, 3, and the
    // next byte adds six more: (3 << 6) | 0x29 = 0xE9.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character right after a broken sequence
      // survives: E2 41 decodes to U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace engine
