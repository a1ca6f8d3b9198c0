#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Font;

// Fonts for UI texts: TrueType files in <content>/fonts/, named without ".ttf", baked at a
// few pixel heights so that a text is drawn from the bake nearest its size on screen.
class UiFonts {
 public:
  // The font face every text uses unless it names another.
  static constexpr std::string_view kDefaultFont = "Comfortaa-Bold";

  // The bake of `name` that suits glyphs `pixelHeight` screen pixels high. A name that is not
  // a plain file name, or a missing or broken file, is logged once and gives nullptr.
  static std::shared_ptr<Font> Get(std::string_view name, float pixelHeight);
  // The bold face that goes with `name`: "X-Regular" -> "X-Bold" when that file exists, else
  // the face itself.
  static std::string BoldNameFor(std::string_view name);
  // Bake heights in pixels, ascending.
  static const float* bakeHeights(int& count);
  static void ClearCache();
};

}  // namespace engine
