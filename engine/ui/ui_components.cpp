/*
 * Describes the UI components to the component registry, so that their fields can be set from JSON
 * and written back as JSON. Each helper builds a FieldInfo from a name, a kind and two lambdas:
 * one reads JSON into the component and returns false when the value is refused, the other turns
 * the current value into JSON. The lambdas cast the Component reference statically to the type
 * they were made for, so a FieldInfo must be registered under that same type. RegisterUiComponents
 * chains these fields with the plain member fields for each component.
 */
#include "engine/ui/ui_components.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// A Vec2 read and written through a component's accessors.
template <class T>
FieldInfo Vec2Property(std::string name, Vec2 (T::*get)(), void (T::*set)(Vec2)) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = "vec2";
  f.set = [set](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    Vec2 v;
    // Reads into a local first, so a refused value never reaches the setter and the component
    // keeps what it had.
    if (!json_values::Read(j, v, error)) return false;
    (static_cast<T&>(c).*set)(v);
    return true;
  };
  f.get = [get](const Component& c) {
    // Reading brings the layout up to date, which changes no field value.
    return json_values::Write((const_cast<T&>(static_cast<const T&>(c)).*get)());
  };
  return f;
}

// Twin of Vec2Property for getters that are const. Both are needed because a pointer to a const
// member function does not convert to a pointer to a non-const one, and the const getter needs no
// const_cast.
template <class T>
FieldInfo Vec2Value(std::string name, Vec2 (T::*get)() const, void (T::*set)(Vec2)) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = "vec2";
  f.set = [set](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    Vec2 v;
    if (!json_values::Read(j, v, error)) return false;
    (static_cast<T&>(c).*set)(v);
    return true;
  };
  f.get = [get](const Component& c) {
    return json_values::Write((static_cast<const T&>(c).*get)());
  };
  return f;
}

// A colour held somewhere inside the component.
template <class T, class Access>
FieldInfo ColorField(std::string name, Access access) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = "color";
  f.set = [access](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    Vec4 v;
    if (!ReadColorJson(j, v, error)) return false;
    // The accessor returns a reference, so this assignment lands in the component itself, even for
    // a colour nested in another struct.
    access(static_cast<T&>(c)) = v;
    return true;
  };
  f.get = [access](const Component& c) {
    // The accessor takes a mutable component because the setter shares it; here it is only read
    // through, so the const_cast changes nothing.
    return json_values::Write(access(const_cast<T&>(static_cast<const T&>(c))));
  };
  return f;
}

// An enumeration read by name (or by its number) and written by name.
template <class T, class E, std::size_t N>
FieldInfo EnumField(std::string name, E T::*member, std::array<std::string_view, N> names) {
  // A name's index is the enumerator's number, so the names must follow the enumeration's values
  // from 0 upwards without gaps. With {"Simple", "Filled"}, "Filled" is index 1 and is stored as
  // static_cast<E>(1). Reordering the enumeration without its names would silently change what
  // content means.
  FieldInfo f;
  f.name = std::move(name);
  f.kind = "enum";
  // The array is captured by value because the caller's may be a temporary. Its string_views are
  // not deep copies, so they must point at text that outlives the registry, as string literals do.
  f.set = [member, names](Component& c, const nlohmann::json& j, const FieldContext&,
                          std::string& error) {
    if (j.is_number_integer()) {
      const long long v = j.get<long long>();
      // With two names, 0 and 1 pass, while 2 and -1 are refused before the cast.
      if (v < 0 || v >= static_cast<long long>(N)) {
        error = "enumeration value out of range: " + j.dump();
        return false;
      }
      static_cast<T&>(c).*member = static_cast<E>(v);
      return true;
    }
    if (j.is_string()) {
      // The match is exact, including case. A string that matches nothing leaves the loop and ends
      // at the error below, as do JSON types other than strings and integers, such as 1.0.
      for (std::size_t i = 0; i < N; ++i) {
        if (j.get<std::string>() == names[i]) {
          static_cast<T&>(c).*member = static_cast<E>(i);
          return true;
        }
      }
    }
    // Lists the accepted names; for "Tiled" against the image types it gives: expected one of
    // "Simple" "Filled", got "Tiled".
    error = "expected one of";
    for (std::string_view n : names) error += " \"" + std::string(n) + "\"";
    error += ", got " + j.dump();
    return false;
  };
  f.get = [member, names](const Component& c) {
    const auto i = static_cast<std::size_t>(static_cast<const T&>(c).*member);
    // A stored value with no name is written as its number in a string, which keeps the lookup
    // inside the array.
    return nlohmann::json(i < N ? std::string(names[i]) : std::to_string(i));
  };
  return f;
}

// The JSON form is a resource path or null. Null clears the sprite on reading and stands for no
// sprite on writing.
FieldInfo SpriteField() {
  FieldInfo f;
  f.name = "sprite";
  f.kind = "sprite";
  f.set = [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    auto& image = static_cast<Image&>(c);
    if (j.is_null()) {
      image.sprite = nullptr;
      return true;
    }
    if (!j.is_string()) {
      error = "expected a sprite resource path, got " + j.dump();
      return false;
    }
    // The image takes the load result before it is checked, so a path that yields nothing also
    // drops the previous sprite.
    image.sprite = Sprite::Load(j.get<std::string>());
    if (!image.sprite) {
      error = "no sprite at " + j.dump();
      return false;
    }
    return true;
  };
  f.get = [](const Component& c) {
    const auto& image = static_cast<const Image&>(c);
    return image.sprite ? nlohmann::json(image.sprite->name()) : nlohmann::json();
  };
  return f;
}

// Indexed by TextAnchor's number, row by row from the top: "MiddleCenter" is row 1, column 1, so 1
// * 3 + 1 = 4.
constexpr std::array<std::string_view, 9> kAnchors{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

// The strings given here are the keys and enumeration names that content is written with, so
// renaming one breaks the templates that use it.
void RegisterUiComponents() {
  auto& registry = ComponentRegistry::Get();

  registry.Register<Canvas>("Canvas")
      .Field("sortOrder", &Canvas::sortOrder)
      .Custom(
          EnumField("scaleMode", &Canvas::scaleMode,
                    std::array<std::string_view, 2>{"ConstantPixelSize", "ScaleWithScreenSize"}))
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &Canvas::constantScaleFactor);

  // These go through the class's accessors instead of member pointers. Only anchoredPosition needs
  // Vec2Property, since its getter is not const.
  registry.Register<RectTransform>("RectTransform")
      .Custom(Vec2Value("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin))
      .Custom(Vec2Value("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax))
      .Custom(Vec2Value("pivot", &RectTransform::pivot, &RectTransform::setPivot))
      .Custom(Vec2Value("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta))
      .Custom(Vec2Property("anchoredPosition", &RectTransform::anchoredPosition,
                           &RectTransform::setAnchoredPosition));

  registry.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

  // raycastTarget is inherited, so its address has the base class's type; the cast turns it into a
  // member pointer of Image, the type being registered.
  registry.Register<Image>("Image")
      .Custom(ColorField<Image>("color", [](Image& i) -> Vec4& { return i.color; }))
      .Field("raycastTarget", static_cast<bool Image::*>(&Graphic::raycastTarget))
      .Custom(SpriteField())
      .Custom(EnumField("type", &Image::type, std::array<std::string_view, 2>{"Simple", "Filled"}))
      .Custom(EnumField("fillMethod", &Image::fillMethod,
                        std::array<std::string_view, 5>{"Horizontal", "Vertical", "Radial90",
                                                        "Radial180", "Radial360"}))
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);

  registry.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("boldFont", &Text::boldFont)
      .Field("fontSize", &Text::fontSize)
      .Custom(ColorField<Text>("color", [](Text& t) -> Vec4& { return t.color; }))
      .Custom(EnumField("alignment", &Text::alignment, kAnchors))
      .Custom(EnumField("horizontalOverflow", &Text::horizontalOverflow,
                        std::array<std::string_view, 2>{"Wrap", "Overflow"}))
      .Custom(EnumField("verticalOverflow", &Text::verticalOverflow,
                        std::array<std::string_view, 2>{"Truncate", "Overflow"}))
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("raycastTarget", static_cast<bool Text::*>(&Graphic::raycastTarget));

  // The colours sit inside the button's colors struct, where a member pointer of Button cannot
  // reach, so they use accessors, and colorMultiplier gets a hand-written FieldInfo for the same
  // reason.
  registry.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Ref("targetGraphic", &Button::targetGraphic)
      .Custom(ColorField<Button>("normalColor",
                                 [](Button& b) -> Vec4& { return b.colors.normalColor; }))
      .Custom(ColorField<Button>("highlightedColor",
                                 [](Button& b) -> Vec4& { return b.colors.highlightedColor; }))
      .Custom(ColorField<Button>("pressedColor",
                                 [](Button& b) -> Vec4& { return b.colors.pressedColor; }))
      .Custom(ColorField<Button>("disabledColor",
                                 [](Button& b) -> Vec4& { return b.colors.disabledColor; }))
      .Custom(FieldInfo{
          "colorMultiplier", "float",
          [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
            return json_values::Read(j, static_cast<Button&>(c).colors.colorMultiplier, error);
          },
          [](const Component& c) {
            return nlohmann::json(static_cast<const Button&>(c).colors.colorMultiplier);
          }});
}

}  // namespace engine
