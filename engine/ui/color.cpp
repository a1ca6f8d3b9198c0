/*
 * Turns colour text into four channels from 0 to 1. A leading # selects the hex path, where the
 * digit count decides the layout, and other text is lower-cased and looked up in a table of names.
 * The output colour is written only on success, so a caller can preload a default.
 */
#include "engine/ui/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHex(std::string_view hex, float* out, int count, int digitsPerChannel) {
  for (int i = 0; i < count; ++i) {
    int value = 0;
    for (int d = 0; d < digitsPerChannel; ++d) {
      const int digit = HexDigit(hex[static_cast<std::size_t>(i * digitsPerChannel + d)]);
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    // A single digit stands for itself doubled: 8 means 0x88, which is 8 * 17 = 136, and F reaches
    // exactly 255.
    out[i] = digitsPerChannel == 1 ? static_cast<float>(value * 17) / 255.0f
                                   : static_cast<float>(value) / 255.0f;
  }
  return true;
}

}  // namespace

bool ParseHtmlColor(std::string_view text, Vec4& out, bool* hasAlpha) {
  // Cleared up front, so it also reads false after a failed parse or a colour name.
  if (hasAlpha) *hasAlpha = false;
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    // Starting from ones leaves alpha at 1 when three channels are read. The local copy also keeps
    // a half-read colour out of the result when a later digit is bad.
    Vec4 c(1.0f);
    bool ok = false;
    bool alpha = false;
    switch (hex.size()) {
      case 3:
        ok = ReadHex(hex, &c.x, 3, 1);
        break;
      case 4:
        ok = ReadHex(hex, &c.x, 4, 1), alpha = true;
        break;
      case 6:
        ok = ReadHex(hex, &c.x, 3, 2);
        break;
      case 8:
        ok = ReadHex(hex, &c.x, 4, 2), alpha = true;
        break;
      default:
        break;
    }
    if (!ok) return false;
    out = c;
    if (hasAlpha) *hasAlpha = alpha;
    return true;
  }
  static constexpr std::array<std::pair<std::string_view, Vec4>, 12> kNamed{{
      {"black", {0, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"orange", {1, 0.647f, 0, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  }};
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  for (const auto& [name, value] : kNamed) {
    if (lower == name) {
      out = value;
      return true;
    }
  }
  return false;
}

}  // namespace engine
