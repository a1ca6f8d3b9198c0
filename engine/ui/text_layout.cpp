/*
 * Places styled characters in a rectangle whose y axis points up. BreakLines splits the text into
 * ranges, MeasureLine gives each range its width and height, and LayoutText then picks the lines
 * that fit, aligns the block and computes the corners of each glyph. Measurer supplies advances
 * and kerning to all three steps, so that wrapping, alignment and final placement agree.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/render/font.h"

namespace engine {
namespace {

constexpr float kItalicShear = 0.21f;  // about 12 degrees
// Absorbs float rounding, so a box exactly as wide as its text does not wrap it.
constexpr float kFitSlack = 1e-3f;

// Lines cover the text without gaps: each one begins where the previous one ended.
struct Line {
  std::size_t begin = 0, end = 0;  // character range, newline included
  float width = 0.0f;              // without trailing spaces
  float ascent = 0.0f, height = 0.0f;
};

// Answers size and spacing questions about a character by its index. It keeps references to the
// text, fonts and settings, so it must not outlive them. Without a bold face bold_ points at the
// regular one, and FaceIndex then gives 0 for bold characters as well.
class Measurer {
 public:
  Measurer(const std::vector<RichChar>& text, const Font& regular, const Font* bold,
           const TextLayoutSettings& s)
      : text_(text), regular_(regular), bold_(bold ? bold : &regular), settings_(s) {}

  const Font& FaceOf(std::size_t i) const { return text_[i].bold ? *bold_ : regular_; }
  int FaceIndex(std::size_t i) const { return text_[i].bold && bold_ != &regular_ ? 1 : 0; }
  float SizeOf(std::size_t i) const {
    return text_[i].size > 0.0f ? text_[i].size : settings_.fontSize;
  }
  // Converts font pixels to layout units: size 30 in a face 60 pixels high gives 0.5.
  float ScaleOf(std::size_t i) const { return SizeOf(i) / FaceOf(i).pixelHeight(); }

  float GlyphAdvance(std::size_t i) const {
    return text_[i].ch == U'\n' ? 0.0f : FaceOf(i).Find(text_[i].ch).advance * ScaleOf(i);
  }
  // Kerning between character i and the one before it on its line (`prev`, or -1).
  float Kern(std::size_t i, std::ptrdiff_t prev) const {
    if (prev < 0 || text_[i].ch == U'\n') return 0.0f;
    const auto p = static_cast<std::size_t>(prev);
    // A kerning pair is looked up in one face and scaled by one size, so neighbours that differ in
    // either get none.
    if (FaceIndex(p) != FaceIndex(i) || SizeOf(p) != SizeOf(i) || text_[p].ch == U'\n') return 0.0f;
    return FaceOf(i).Kerning(text_[p].ch, text_[i].ch) * ScaleOf(i);
  }
  float Advance(std::size_t i, std::ptrdiff_t prev) const {
    return Kern(i, prev) + GlyphAdvance(i);
  }

 private:
  const std::vector<RichChar>& text_;
  const Font& regular_;
  const Font* bold_;
  const TextLayoutSettings& settings_;
};

// Fills each line as far as it goes and breaks after the last space, or inside a word that is too
// wide by itself. With glyphs 10 wide, no kerning and a limit of 50, "ab cdefgh" becomes "ab ",
// "cdefg" and "h".
std::vector<Line> BreakLines(const std::vector<RichChar>& text, const Measurer& m, bool wrap,
                             float maxWidth) {
  std::vector<Line> lines;
  Line cur;
  float pen = 0.0f;
  std::ptrdiff_t lastSpace = -1;
  // Captures cur by reference, so once a new line starts its first character has no predecessor
  // and no kerning.
  auto prevOf = [&](std::size_t i) {
    return i > cur.begin ? static_cast<std::ptrdiff_t>(i) - 1 : -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i].ch;
    if (ch == U'\n') {
      cur.end = i + 1;
      lines.push_back(cur);
      cur = Line{i + 1};
      pen = 0.0f;
      lastSpace = -1;
      continue;
    }
    float advance = m.Advance(i, prevOf(i));
    // Requiring i > cur.begin leaves at least one character on a line, so even a zero width ends
    // the loop. Spaces do not wrap; they hang over the edge. It is a loop because a word moved to
    // a new line may still be too wide there.
    while (wrap && ch != U' ' && i > cur.begin && pen + advance > maxWidth + kFitSlack) {
      if (lastSpace >= static_cast<std::ptrdiff_t>(cur.begin)) {
        // Move the word after the last space to a new line.
        cur.end = static_cast<std::size_t>(lastSpace) + 1;
        lines.push_back(cur);
        cur = Line{cur.end};
        pen = 0.0f;
        // The moved word is measured afresh, since its first letter no longer kerns against the
        // space. Character i is left out and gets its advance below.
        for (std::size_t k = cur.begin; k < i; ++k) pen += m.Advance(k, prevOf(k));
      } else {
        cur.end = i;
        lines.push_back(cur);
        cur = Line{i};
        pen = 0.0f;
      }
      lastSpace = -1;
      advance = m.Advance(i, prevOf(i));
    }
    if (ch == U' ') lastSpace = static_cast<std::ptrdiff_t>(i);
    pen += advance;
  }
  // The last line is added even when empty, so an empty text has one line and a final newline
  // opens another.
  cur.end = text.size();
  lines.push_back(cur);
  return lines;
}

void MeasureLine(Line& line, const std::vector<RichChar>& text, const Measurer& m,
                 const Font& regular, const TextLayoutSettings& s) {
  // Trailing spaces are left out of the width, so they do not shift centred or right-aligned text,
  // but they still count for the height below.
  std::size_t last = line.end;  // one past the last character that counts for the width
  while (last > line.begin && (text[last - 1].ch == U' ' || text[last - 1].ch == U'\n')) --last;
  line.width = 0.0f;
  for (std::size_t i = line.begin; i < last; ++i) {
    line.width += m.Advance(i, i > line.begin ? static_cast<std::ptrdiff_t>(i) - 1 : -1);
  }
  float ascent = 0.0f, height = 0.0f;
  bool any = false;
  for (std::size_t i = line.begin; i < line.end; ++i) {
    if (text[i].ch == U'\n') continue;
    const float sc = m.ScaleOf(i);
    ascent = std::max(ascent, m.FaceOf(i).ascent() * sc);
    height = std::max(height, m.FaceOf(i).lineHeight() * sc);
    any = true;
  }
  // A line with nothing but a newline takes its height from the regular face at the base size, so
  // blank lines keep their room.
  if (!any) {
    const float sc = s.fontSize / regular.pixelHeight();
    ascent = regular.ascent() * sc;
    height = regular.lineHeight() * sc;
  }
  line.ascent = ascent;
  // Spacing scales the height but not the ascent, so the extra room goes below the baseline and
  // the first line keeps its place.
  line.height = height * s.lineSpacing;
}

}  // namespace

TextLayout LayoutText(const std::vector<RichChar>& text, const Font& regular, const Font* bold,
                      const TextLayoutSettings& s) {
  TextLayout out;
  const Measurer m(text, regular, bold, s);
  std::vector<Line> lines =
      BreakLines(text, m, s.horizontalOverflow == HorizontalWrapMode::Wrap, s.rect.width);
  for (Line& line : lines) MeasureLine(line, text, m, regular, s);

  std::size_t shown = lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float used = 0.0f;
    shown = 0;
    while (shown < lines.size() && used + lines[shown].height <= s.rect.height + kFitSlack) {
      used += lines[shown].height;
      ++shown;
    }
  }
  float blockHeight = 0.0f;
  for (std::size_t l = 0; l < shown; ++l) {
    blockHeight += lines[l].height;
    out.extent.x = std::max(out.extent.x, lines[l].width);
  }
  out.extent.y = blockHeight;
  out.lineCount = static_cast<int>(shown);

  // Relies on TextAnchor numbering its values row by row from the upper left: 5 gives column 2 and
  // row 1, the right of the middle row.
  const int anchor = static_cast<int>(s.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  float top = s.rect.y + s.rect.height;
  // A block 60 high in a box from 0 to 100 gets its top at 80 and so ends at 20.
  if (row == 1) top = s.rect.y + (s.rect.height + blockHeight) * 0.5f;
  if (row == 2) top = s.rect.y + blockHeight;

  // Hidden characters are laid out too, so an index into chars is also an index into the input
  // text.
  out.chars.resize(text.size());
  float lineTop = top;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const bool lineShown = l < shown;
    float pen = s.rect.x;
    if (column == 1) pen = s.rect.x + (s.rect.width - line.width) * 0.5f;
    if (column == 2) pen = s.rect.x + s.rect.width - line.width;
    const float baseline = lineTop - line.ascent;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const RichChar& rc = text[i];
      LaidChar& c = out.chars[i];
      c.ch = rc.ch;
      c.face = m.FaceIndex(i);
      // Characters of cut-off lines report the last shown line, which keeps the number below
      // lineCount; it is 0 when no line is shown.
      c.line = static_cast<int>(std::min(l, shown > 0 ? shown - 1 : 0));
      c.size = m.SizeOf(i);
      Vec4 color = s.color;
      // A colour tag without alpha takes the label's own, so fading the label fades those
      // characters too.
      if (rc.hasColor) color = Vec4(Vec3(rc.color), rc.colorHasAlpha ? rc.color.a : s.color.a);
      c.color = Color32::FromVec4(color);
      pen += m.Kern(i, i > line.begin ? static_cast<std::ptrdiff_t>(i) - 1 : -1);
      const Glyph& g = m.FaceOf(i).Find(rc.ch);
      const float sc = m.ScaleOf(i);
      const float x0 = pen + g.x0 * sc, x1 = pen + g.x1 * sc;
      const float y0 = baseline + g.y0 * sc, y1 = baseline + g.y1 * sc;
      const float shear = rc.italic ? kItalicShear : 0.0f;
      // Each corner shifts in proportion to its height above the baseline: 10 units up moves it
      // 2.1 to the right, and parts below the baseline lean left.
      c.corners = {Vec2(x0 + g.y0 * sc * shear, y0), Vec2(x0 + g.y1 * sc * shear, y1),
                   Vec2(x1 + g.y1 * sc * shear, y1), Vec2(x1 + g.y0 * sc * shear, y0)};
      c.uvs = {Vec2(g.u0, g.v0), Vec2(g.u0, g.v1), Vec2(g.u1, g.v1), Vec2(g.u1, g.v0)};
      c.visible = lineShown && rc.ch != U'\n' && rc.ch != U' ' && g.visible;
      pen += m.GlyphAdvance(i);
    }
    // Cut-off lines do not move the position down; they all sit just below the last shown line,
    // invisible.
    if (lineShown) lineTop -= line.height;
  }
  return out;
}

}  // namespace engine
