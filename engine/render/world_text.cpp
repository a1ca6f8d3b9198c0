/*
 * Lays out a text label as one textured quad per visible glyph and keeps the result twice: info_
 * is the copy callers may edit, shown_ the copy that is drawn. Setting a field does no work by
 * itself. The next textInfo() or shownMesh() compares the fields with the snapshot in built_ and
 * then rebuilds, recolours or does nothing. Edits to info_ reach shown_ through UpdateVertexData
 * or UpdateGeometry, and the next rebuild discards them.
 */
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

// The raw pointer carries no ownership. built_ keeps it just to notice a change of font and never
// reads through it.
const Font* WorldText::activeFont() const {
  return font ? font.get() : Font::Default().get();
}

// Lists the fields that are baked into the quads. A new field that BuildQuads reads must be added
// here, to Built and to the colorOnly test, or changing it leaves the old mesh on screen.
// faceCamera is absent because the quads don't depend on it.
bool WorldText::Stale() const {
  return built_.text != text || built_.color != color || built_.characterSize != characterSize ||
         built_.anchor != anchor || built_.alignment != alignment ||
         built_.lineSpacing != lineSpacing || built_.font != activeFont();
}

void WorldText::RefreshIfStale() {
  if (!Stale()) return;
  // Repeats the comparisons of Stale without the colour. As something is known to differ by now,
  // equality here means that the colour alone changed.
  const bool colorOnly = built_.font && built_.text == text &&
                         built_.characterSize == characterSize && built_.anchor == anchor &&
                         built_.alignment == alignment && built_.lineSpacing == lineSpacing &&
                         built_.font == activeFont();
  if (colorOnly) {
    Recolor();
  } else {
    Build();
  }
}

void WorldText::Recolor() {
  // The snapshot is updated before the notification at the end, so a listener that calls
  // textInfo() finds the label current and doesn't start another refresh.
  built_.color = color;
  const Color32 shade = Color32::FromVec4(color);
  for (TextCharacterInfo& c : info_.characterInfo) c.color = shade;
  for (TextMeshInfo& mesh : info_.meshInfo)
    std::fill(mesh.colors32.begin(), mesh.colors32.end(), shade);
  // As a rebuild leaves it: what is drawn is the built mesh again (the same sizes: no
  // allocation).
  shown_ = info_.meshInfo;
  NotifyTextChanged(this);
}

void WorldText::ForceMeshUpdate() {
  Build();
}

// The reference stays good, but pointers into its vectors don't outlive a rebuild, which replaces
// the whole TextInfo.
TextInfo& WorldText::textInfo() {
  RefreshIfStale();
  return info_;
}

const TextMeshInfo& WorldText::shownMesh() {
  RefreshIfStale();
  return shown_.front();
}

void WorldText::UpdateVertexData(int channels) {
  CopyChannels(info_.meshInfo, shown_, channels);
}

void WorldText::UpdateGeometry(int meshIndex) {
  // Build leaves one mesh in both vectors, so 0 is the index that passes. Before the first build
  // both are empty and the call does nothing.
  if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= info_.meshInfo.size()) return;
  shown_[static_cast<std::size_t>(meshIndex)] = info_.meshInfo[static_cast<std::size_t>(meshIndex)];
}

void WorldText::Build() {
  const Font* f = activeFont();
  built_ = {text, color, characterSize, anchor, alignment, lineSpacing, f};
  info_ = TextInfo{};
  // Done even when there is no font or no visible glyph, because shownMesh and BuildQuads take
  // front() of the mesh list.
  info_.meshInfo.resize(1);
  BuildQuads(f);
  info_.characterCount = static_cast<int>(info_.characterInfo.size());
  shown_ = info_.meshInfo;
  NotifyTextChanged(this);
}

void WorldText::BuildQuads(const Font* f) {
  if (!f) return;
  TextMeshInfo& mesh = info_.meshInfo.front();
  std::vector<TextCharacterInfo>& chars = info_.characterInfo;
  const Color32 shade = Color32::FromVec4(color);
  const std::u32string s = Font::DecodeUtf8(text);

  // Lines and their widths in font pixels first, for alignment and anchoring.
  std::vector<float> widths(1, 0.0f);
  // First pass: one width per line. Kerning is added just between neighbours on the same line.
  // "a\n" gives two widths, the second 0, and empty text keeps the single initial 0, so
  // max_element below has an element to return.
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
  // Relies on the row-by-row order of TextAnchor. LowerCenter is 7, so col = 1 and row = 2: the
  // block is shifted left by half its width and up by its full height, which puts the anchor on
  // its bottom edge.
  const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // Block origin: top-left of the text block relative to the anchor point.
  const float blockLeft = col == 0 ? 0.0f : col == 1 ? -maxWidth * 0.5f : -maxWidth;
  const float blockTop = row == 0 ? 0.0f : row == 1 ? totalHeight * 0.5f : totalHeight;
  // World units per font pixel: a line height of 40 with characterSize 2 gives 0.05. The lower
  // bound keeps a font that reports zero height from dividing by zero.
  const float unit = characterSize / std::max(f->lineHeight(), 1e-3f);

  std::size_t line = 0;
  auto lineStart = [&](std::size_t l) {
    const float slack = maxWidth - widths[l];
    return blockLeft + (alignment == TextAlignment::Left     ? 0.0f
                        : alignment == TextAlignment::Center ? slack * 0.5f
                                                             : slack);
  };
  info_.lineCount = static_cast<int>(widths.size());
  float penX = lineStart(0);
  float baseline = blockTop - f->ascent();
  for (std::size_t i = 0; i < s.size(); ++i) {
    TextCharacterInfo info;
    info.character = s[i];
    info.index = static_cast<int>(i);
    info.lineNumber = static_cast<int>(line);
    info.color = shade;
    info.pointSize = characterSize;
    // A line break gets a zero-size entry on the line it ends, so characterInfo[i] still matches
    // the i-th decoded character. The first pass stored one width per break, which keeps
    // lineStart(line) in range.
    if (s[i] == U'\n') {
      info.bottomLeft = info.topRight = Vec2(penX * unit, baseline * unit);
      chars.push_back(info);
      ++line;
      penX = lineStart(line);
      baseline -= lineStep;
      continue;
    }
    const Glyph& g = f->Find(s[i]);
    const float x0 = (penX + g.x0) * unit, x1 = (penX + g.x1) * unit;
    const float y0 = (baseline + g.y0) * unit, y1 = (baseline + g.y1) * unit;
    info.bottomLeft = Vec2(x0, y0);
    info.topRight = Vec2(x1, y1);
    if (g.visible) {
      info.isVisible = true;
      // Taken before the insertion, so it names the quad's first corner. Positions, texture
      // coordinates and colours must all gain four entries in the same corner order: bottom left,
      // bottom right, top right, top left.
      info.vertexIndex = mesh.vertexCount();
      mesh.vertices.insert(mesh.vertices.end(),
                           {Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x1, y1, 0), Vec3(x0, y1, 0)});
      mesh.uvs0.insert(mesh.uvs0.end(),
                       {Vec2(g.u0, g.v0), Vec2(g.u1, g.v0), Vec2(g.u1, g.v1), Vec2(g.u0, g.v1)});
      mesh.colors32.insert(mesh.colors32.end(), 4, shade);
    }
    chars.push_back(info);
    // Must advance exactly as the width pass did, or centred and right-aligned lines drift from
    // their computed start.
    penX += g.advance;
    if (i + 1 < s.size() && s[i + 1] != U'\n') penX += f->Kerning(s[i], s[i + 1]);
  }
}

}  // namespace engine
