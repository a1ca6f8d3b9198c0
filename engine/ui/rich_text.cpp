/*
 * Walks the text once, keeping the styles currently open, and emits one RichChar for each
 * character that is not part of a recognised tag. ApplyTag changes the open styles or refuses the
 * tag, and a refused tag falls through to the ordinary character path.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <string>

#include "engine/ui/color.h"

namespace engine {
namespace {

constexpr std::size_t kLongestTag = 64;

// Colours and sizes are stacks, so a closing tag brings back the enclosing value. Bold and italic
// are depth counts, so text inside two <b> tags stays bold after the first </b>.
struct Style {
  std::vector<std::pair<Vec4, bool>> colors;  // colour, has alpha
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;
};

// An empty result stands for failure; ParseRichText then treats the brackets as plain text.
std::string Narrow(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c > 0x7F) return {};  // tag values are plain ASCII
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// Applies a tag; false when it is not one we know, so it is shown as text.
bool ApplyTag(std::string_view tag, Style& style) {
  if (tag == "b") return ++style.bold, true;
  if (tag == "i") return ++style.italic, true;
  if (tag == "/b") {
    // The count must not go below zero, or a stray </b> would cancel the next <b>.
    if (style.bold > 0) --style.bold;
    return true;
  }
  if (tag == "/i") {
    if (style.italic > 0) --style.italic;
    return true;
  }
  if (tag == "/color") {
    if (!style.colors.empty()) style.colors.pop_back();
    return true;
  }
  if (tag == "/size") {
    if (!style.sizes.empty()) style.sizes.pop_back();
    return true;
  }
  if (tag.starts_with("color=")) {
    Vec4 c;
    bool hasAlpha = false;
    if (!ParseHtmlColor(Unquote(tag.substr(6)), c, &hasAlpha)) return false;
    style.colors.emplace_back(c, hasAlpha);
    return true;
  }
  if (tag.starts_with("size=")) {
    const std::string_view v = Unquote(tag.substr(5));
    float size = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The whole value must be a number, so "12px" is refused. Writing the test as !(size > 0)
    // refuses NaN too, but "inf" passes, and Text::Rebuild has to check for it.
    if (ec != std::errc() || end != v.data() + v.size() || !(size > 0.0f)) return false;
    style.sizes.push_back(size);
    return true;
  }
  return false;
}

}  // namespace

std::vector<RichChar> ParseRichText(std::u32string_view text, bool markup) {
  std::vector<RichChar> out;
  out.reserve(text.size());
  Style style;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (markup && text[i] == U'<') {
      const std::size_t close = text.find(U'>', i + 1);
      if (close != std::u32string_view::npos && close - i - 1 <= kLongestTag) {
        const std::string tag = Narrow(text.substr(i + 1, close - i - 1));
        if (!tag.empty() && ApplyTag(tag, style)) {
          // The loop's own increment then steps past the '>'.
          i = close;
          continue;
        }
      }
    }
    // After a refused tag only the '<' is emitted and scanning goes on with the next character, so
    // "<<b>x" shows "<" followed by a bold "x".
    RichChar c;
    c.ch = text[i];
    if (!style.colors.empty()) {
      c.hasColor = true;
      c.color = style.colors.back().first;
      c.colorHasAlpha = style.colors.back().second;
    }
    c.bold = style.bold > 0;
    c.italic = style.italic > 0;
    c.size = style.sizes.empty() ? 0.0f : style.sizes.back();
    out.push_back(c);
  }
  return out;
}

}  // namespace engine
