/*
 * Picks the text form of a message at compile time. LogText tests the type in a chain of branches
 * and compiles only the first that fits, so the order of the branches decides the result for types
 * that fit several. Streaming is the last resort.
 */
#pragma once
#include <charconv>
#include <concepts>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/math.h"

// The text form in which Dbg writes a message of any type; "no value" (a null pointer or a
// null C string) is the empty text.
namespace log_text {

template <class T>
concept HasToString = requires(const T& v) {
  { ToString(v) } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
  os << v;
};

// Writes the shortest digits that read back as the same value, so 0.1f gives "0.1". to_chars adds
// no terminator, hence the explicit end pointer.
template <std::floating_point F>
std::string FloatText(F value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace log_text

template <class T>
std::string LogText(const T& value) {
  using log_text::FloatText;
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return {};
  } else if constexpr (std::is_convertible_v<const T&, const char*>) {
    // A std::string must not be built from a null pointer, so null is tested first.
    const char* text = value;
    return text ? std::string(text) : std::string();
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    // bool and char are integral types too; below the integral branch they would print as numbers,
    // such as 65 for 'A'.
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return FloatText(value);
  } else if constexpr (std::is_same_v<T, engine::Vec2>) {
    return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ")";
  } else if constexpr (std::is_same_v<T, engine::Vec3>) {
    return "(" + FloatText(value.x) + ", " + FloatText(value.y) + ", " + FloatText(value.z) + ")";
  } else if constexpr (log_text::HasToString<T>) {
    // Tested before the enum branch, so an enum with a ToString logs its name and others log their
    // number.
    return std::string(ToString(value));
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else {
    // The condition depends on T, so it fails the build only for a type that reaches this branch.
    static_assert(log_text::Streamable<T>, "no text form for this message type");
    std::ostringstream out;
    out << value;
    return out.str();
  }
}
