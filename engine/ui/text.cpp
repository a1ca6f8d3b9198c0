/*
 * Turns a label's string and style fields into textured quads and rebuilds them only when an input
 * differs from the stored Key. Rebuild parses the markup, loads the faces, runs LayoutText and
 * fills info_, then copies its meshes to shown_, the set that PopulateMesh draws. Edits to info_
 * therefore stay off the screen until UpdateVertexData or UpdateGeometry copies them across, and
 * the next rebuild discards them.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_fonts.h"

namespace engine {
namespace {

// Dropping '\r' makes a CRLF pair a single line break. A tab becomes a space, so a line can wrap
// there as well.
std::u32string Displayable(const std::string& utf8) {
  std::u32string out = Font::DecodeUtf8(utf8);
  std::erase(out, U'\r');
  std::replace(out.begin(), out.end(), U'\t', U' ');
  return out;
}

}  // namespace

Text::Text() {
  raycastTarget = false;
}

// Gathers the inputs that decide the quads. Reading rect() also syncs the layout, so a resized
// parent shows up here.
Text::Key Text::CurrentKey() {
  Key k;
  k.text = text;
  k.font = font;
  k.boldFont = boldFont;
  k.fontSize = fontSize;
  k.lineSpacing = lineSpacing;
  k.alignment = alignment;
  k.horizontal = horizontalOverflow;
  k.vertical = verticalOverflow;
  k.richText = richText;
  k.color = color;
  k.rect = rectTransform()->rect();
  Canvas* c = canvas();
  k.pixelScale = c ? c->scaleFactor() : 1.0f;
  return k;
}

// CurrentKey() == built_, without copying the texts (asked every frame).
bool Text::BuiltIsCurrent() {
  // This list has to match the fields of Key: one left out here could change without causing a
  // rebuild.
  const Key& k = built_;
  Canvas* c = canvas();
  return k.text == text && k.font == font && k.boldFont == boldFont && k.fontSize == fontSize &&
         k.lineSpacing == lineSpacing && k.alignment == alignment &&
         k.horizontal == horizontalOverflow && k.vertical == verticalOverflow &&
         k.richText == richText && k.color == color && k.rect == rectTransform()->rect() &&
         k.pixelScale == (c ? c->scaleFactor() : 1.0f);
}

// Both faces are requested for the largest size in the text, in canvas-scaled pixels: 60 at scale
// 1.5 asks for 90. The bold face stays null when its name equals the regular one or the regular
// face is unavailable; bold characters then use the regular face and mesh 0.
bool Text::LoadFaces(const Key& key, float largestSize) {
  const float pixels = largestSize * key.pixelScale;
  faces_[0] = UiFonts::Get(key.font, pixels);
  const std::string boldName = key.boldFont.empty() ? UiFonts::BoldNameFor(key.font) : key.boldFont;
  faces_[1] = faces_[0] && boldName != key.font ? UiFonts::Get(boldName, pixels) : nullptr;
  return faces_[0] != nullptr;
}

void Text::Rebuild(const Key& key) {
  // Recorded before the work is done, so a font that fails to load is not requested again by
  // textInfo() until some input changes.
  built_ = key;
  everBuilt_ = true;
  info_ = TextInfo{};
  const std::vector<RichChar> rich = ParseRichText(Displayable(key.text), key.richText);
  float largest = key.fontSize;
  for (const RichChar& c : rich) largest = std::max(largest, c.size);
  // A size of zero (or a broken one) shows nothing rather than degenerate quads.
  const bool sized = key.fontSize > 0.0f && std::isfinite(largest);
  // When this is skipped, info_ stays empty, and the copy to shown_ below clears the drawn text
  // too.
  if (sized && LoadFaces(key, largest)) {
    TextLayoutSettings s;
    s.rect = key.rect;
    s.fontSize = key.fontSize;
    s.alignment = key.alignment;
    s.horizontalOverflow = key.horizontal;
    s.verticalOverflow = key.vertical;
    s.lineSpacing = key.lineSpacing;
    s.color = key.color;
    const TextLayout layout = LayoutText(rich, *faces_[0], faces_[1].get(), s);
    info_.characterCount = static_cast<int>(layout.chars.size());
    info_.lineCount = layout.lineCount;
    info_.meshInfo.resize(faces_[1] ? 2 : 1);
    info_.characterInfo.resize(layout.chars.size());
    // characterInfo has an entry for each laid character, spaces and line breaks included, while
    // only visible ones get vertices. Character and quad indices therefore drift apart, and
    // vertexIndex links them.
    for (std::size_t i = 0; i < layout.chars.size(); ++i) {
      const LaidChar& c = layout.chars[i];
      TextCharacterInfo& ci = info_.characterInfo[i];
      ci.character = c.ch;
      ci.index = static_cast<int>(i);
      ci.isVisible = c.visible;
      ci.materialReferenceIndex = c.face;
      ci.lineNumber = c.line;
      ci.bottomLeft = c.corners[0];
      ci.topRight = c.corners[2];
      ci.color = c.color;
      ci.pointSize = c.size;
      if (!c.visible) continue;
      TextMeshInfo& mesh = info_.meshInfo[static_cast<std::size_t>(c.face)];
      // Taken before the four vertices are added, so the third visible character of a mesh starts
      // at vertex 8.
      ci.vertexIndex = mesh.vertexCount();
      for (int k = 0; k < 4; ++k) {
        mesh.vertices.emplace_back(c.corners[static_cast<std::size_t>(k)], 0.0f);
        mesh.uvs0.push_back(c.uvs[static_cast<std::size_t>(k)]);
        mesh.colors32.push_back(c.color);
      }
    }
  }
  shown_ = info_.meshInfo;
  NotifyTextChanged(this);
}

TextInfo& Text::textInfo() {
  if (!everBuilt_ || !BuiltIsCurrent()) Rebuild(CurrentKey());
  return info_;
}

void Text::ForceMeshUpdate() {
  // Rebuilds even when no input changed, which also undoes vertex edits.
  Rebuild(CurrentKey());
}

void Text::UpdateVertexData(int channels) {
  CopyChannels(info_.meshInfo, shown_, channels);
}

void Text::UpdateGeometry(int meshIndex) {
  if (meshIndex < 0 || static_cast<std::size_t>(meshIndex) >= info_.meshInfo.size()) return;
  // Callers can change the number of meshes through the reference from textInfo(), so shown_ is
  // matched to it before indexing.
  shown_.resize(info_.meshInfo.size());
  shown_[static_cast<std::size_t>(meshIndex)] = info_.meshInfo[static_cast<std::size_t>(meshIndex)];
}

// Runs a separate layout and leaves the built meshes and faces alone. With both overflow modes set
// to Overflow the empty rectangle limits nothing, and alignment and colour are left at their
// defaults because only the extent is used.
Vec2 Text::preferredSize() {
  const Key key = CurrentKey();
  const std::vector<RichChar> rich = ParseRichText(Displayable(key.text), key.richText);
  float largest = key.fontSize;
  for (const RichChar& c : rich) largest = std::max(largest, c.size);
  std::shared_ptr<Font> regular = UiFonts::Get(key.font, largest * key.pixelScale);
  if (!regular) return Vec2(0.0f);
  const std::string boldName = key.boldFont.empty() ? UiFonts::BoldNameFor(key.font) : key.boldFont;
  std::shared_ptr<Font> bold =
      boldName != key.font ? UiFonts::Get(boldName, largest * key.pixelScale) : nullptr;
  TextLayoutSettings s;
  s.rect = Rect{0.0f, 0.0f, 0.0f, 0.0f};
  s.fontSize = key.fontSize;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.lineSpacing = key.lineSpacing;
  return LayoutText(rich, *regular, bold.get(), s).extent;
}

void Text::PopulateMesh(UiMeshSink& sink) {
  // Called for its side effect: it brings shown_ and faces_ up to date before they are read.
  textInfo();
  for (std::size_t k = 0; k < shown_.size() && k < 2; ++k) {
    const TextMeshInfo& mesh = shown_[k];
    const Font* face = faces_[k].get();
    if (!face) continue;
    // An animator may have resized the arrays separately, so the shortest one sets the count and
    // an incomplete quad is dropped: 10 vertices give 2 quads.
    const std::size_t quads =
        std::min({mesh.vertices.size(), mesh.uvs0.size(), mesh.colors32.size()}) / 4;
    if (quads == 0) continue;
    scratch_.clear();
    for (std::size_t q = 0; q < quads; ++q) {
      Vertex2D v[4];
      for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t at = q * 4 + j;
        v[j] = {Vec2(mesh.vertices[at]), mesh.uvs0[at], mesh.colors32[at].ToVec4()};
      }
      // Corners run LL, UL, UR, LR; emit counter-clockwise triangles.
      scratch_.insert(scratch_.end(), {v[0], v[3], v[2], v[0], v[2], v[1]});
    }
    // scratch_ is refilled for the next mesh, so these vertices hold only until then.
    sink.Add(face->texture(), scratch_.data(), scratch_.size());
  }
}

}  // namespace engine
