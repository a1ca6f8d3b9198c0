#include "engine/render/world_text.h"

#include <algorithm>

namespace engine {

WorldText::~WorldText() {
  LiveList<WorldText>::Remove(liveSlot_);
}
void WorldText::OnEnable() {
  LiveList<WorldText>::Add(this, liveSlot_);
}
void WorldText::OnDisable() {
  LiveList<WorldText>::Remove(liveSlot_);
}

const Font* WorldText::activeFont() const {
  return font ? font.get() : Font::Default().get();
}

bool WorldText::Stale() const {
  return built_.text != text || built_.color != color || built_.characterSize != characterSize ||
         built_.anchor != anchor || built_.alignment != alignment ||
         built_.lineSpacing != lineSpacing || built_.font != activeFont();
}

void WorldText::ForceMeshUpdate(bool force) {
  if (force || Stale()) Build();
}

std::vector<TextVertex>& WorldText::vertices() {
  ForceMeshUpdate(false);
  return vertices_;
}

const std::vector<TextCharacterInfo>& WorldText::characterInfo() {
  ForceMeshUpdate(false);
  return chars_;
}

void WorldText::Build() {
  const Font* f = activeFont();
  built_ = {text, color, characterSize, anchor, alignment, lineSpacing, f};
  vertices_.clear();
  chars_.clear();
  if (!f) return;
  const std::u32string s = Font::DecodeUtf8(text);

  // Lines and their widths in font pixels first, for alignment and anchoring.
  std::vector<float> widths(1, 0.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'\n') {
      widths.push_back(0.0f);
      continue;
    }
    widths.back() += f->Find(s[i]).advance;
    if (i + 1 < s.size() && s[i + 1] != U'\n') widths.back() += f->Kerning(s[i], s[i + 1]);
  }
  const float lineStep = f->lineHeight() * lineSpacing;
  const float maxWidth = *std::max_element(widths.begin(), widths.end());
  const float totalHeight =
      f->ascent() - f->descent() + lineStep * static_cast<float>(widths.size() - 1);
  const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // Block origin: top-left of the text block relative to the anchor point.
  const float blockLeft = col == 0 ? 0.0f : col == 1 ? -maxWidth * 0.5f : -maxWidth;
  const float blockTop = row == 0 ? 0.0f : row == 1 ? totalHeight * 0.5f : totalHeight;
  const float unit = characterSize / std::max(f->lineHeight(), 1e-3f);

  std::size_t line = 0;
  auto lineStart = [&](std::size_t l) {
    const float slack = maxWidth - widths[l];
    return blockLeft + (alignment == TextAlignment::Left     ? 0.0f
                        : alignment == TextAlignment::Center ? slack * 0.5f
                                                             : slack);
  };
  float penX = lineStart(0);
  float baseline = blockTop - f->ascent();
  for (std::size_t i = 0; i < s.size(); ++i) {
    TextCharacterInfo info;
    info.character = s[i];
    if (s[i] == U'\n') {
      chars_.push_back(info);
      ++line;
      penX = lineStart(line);
      baseline -= lineStep;
      continue;
    }
    const Glyph& g = f->Find(s[i]);
    if (g.visible) {
      info.isVisible = true;
      info.vertexIndex = static_cast<int>(vertices_.size());
      const float x0 = (penX + g.x0) * unit, x1 = (penX + g.x1) * unit;
      const float y0 = (baseline + g.y0) * unit, y1 = (baseline + g.y1) * unit;
      vertices_.push_back({Vec3(x0, y0, 0), Vec2(g.u0, g.v0), color});
      vertices_.push_back({Vec3(x1, y0, 0), Vec2(g.u1, g.v0), color});
      vertices_.push_back({Vec3(x1, y1, 0), Vec2(g.u1, g.v1), color});
      vertices_.push_back({Vec3(x0, y1, 0), Vec2(g.u0, g.v1), color});
    }
    chars_.push_back(info);
    penX += g.advance;
    if (i + 1 < s.size() && s[i + 1] != U'\n') penX += f->Kerning(s[i], s[i + 1]);
  }
}

}  // namespace engine
