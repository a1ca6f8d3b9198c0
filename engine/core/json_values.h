/*
 * Converts field values to and from JSON, with the format chosen at compile time from the C++
 * type. Read checks the JSON type, then passes numbers through ReadNumber and vectors through
 * ReadFloats, and calls itself for list items. A mismatch returns false with a message that quotes
 * the JSON. Write produces the shapes Read accepts, so a change to one format has to be made in
 * both.
 */
#pragma once
// Reading and writing plain field values as JSON, for templates and tools.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace engine::json_values {

// bool must be tested before the integral branch, because it is an integral type too and would be
// reported as "int". A type that matches no branch counts as a list, as in Read and Write.
template <class V>
std::string KindOf() {
  if constexpr (std::is_same_v<V, bool>)
    return "bool";
  else if constexpr (std::is_enum_v<V>)
    return "enum";
  else if constexpr (std::is_integral_v<V>)
    return "int";
  else if constexpr (std::is_floating_point_v<V>)
    return "float";
  else if constexpr (std::is_same_v<V, std::string>)
    return "text";
  else if constexpr (std::is_same_v<V, Vec2>)
    return "vec2";
  else if constexpr (std::is_same_v<V, Vec3>)
    return "vec3";
  else if constexpr (std::is_same_v<V, Vec4>)
    return "vec4";
  else if constexpr (std::is_same_v<V, Quat>)
    return "quat";
  else
    return "list";
}

// A number that the field type cannot hold (1e308 in a float, 3e9 in an int) is refused, not
// turned into an infinity or a wrapped value.
template <class V>
bool ReadNumber(const nlohmann::json& j, V& out, std::string& error) {
  if constexpr (std::is_floating_point_v<V>) {
    const double d = j.get<double>();
    // Tested as a double before the cast, since converting an out-of-range double to float is
    // undefined. Tiny values pass: 1e-60 becomes 0 in a float.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<V>::max())) {
      return error = "number out of range: " + j.dump(), false;
    }
    out = static_cast<V>(d);
  } else {
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<V>::max());
    // The JSON library keeps parsed non-negative integers as unsigned, so values above the signed
    // 64-bit range are compared here without wrapping.
    if (j.is_number_unsigned()) {
      const auto u = j.get<unsigned long long>();
      if (u > kMax) return error = "integer out of range: " + j.dump(), false;
      out = static_cast<V>(u);
    } else {
      const auto n = j.get<long long>();
      // The sign is settled first, so a negative n is never converted to unsigned for the kMax
      // comparison. For an 8-bit signed V, -128 fits and -129 does not; for an unsigned V, -1 is
      // refused.
      const bool fits = n >= 0 ? static_cast<unsigned long long>(n) <= kMax
                               : std::is_signed_v<V> &&
                                     n >= static_cast<long long>(std::numeric_limits<V>::min());
      if (!fits) return error = "integer out of range: " + j.dump(), false;
      out = static_cast<V>(n);
    }
  }
  return true;
}

// out must point to N consecutive floats; Read passes the address of x. The length must match
// exactly, so [1, 2] is refused for a Vec3.
template <int N>
bool ReadFloats(const nlohmann::json& j, float* out, std::string& error) {
  if (!j.is_array() || j.size() != N) {
    error = "expected an array of " + std::to_string(N) + " numbers, got " + j.dump();
    return false;
  }
  for (int i = 0; i < N; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number()) {
      error = "expected numbers, got " + j.dump();
      return false;
    }
    // Elements are stored as they pass: [1, 2, "x"] read into a Vec3 fails with x and y already
    // replaced.
    if (!ReadNumber(j[static_cast<std::size_t>(i)], out[i], error)) return false;
  }
  return true;
}

template <class V>
bool Read(const nlohmann::json& j, V& out, std::string& error) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!j.is_boolean()) return error = "expected true or false, got " + j.dump(), false;
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<V>) {
    if (!j.is_number_integer())
      return error = "expected an enumeration number, got " + j.dump(), false;
    out = static_cast<V>(j.get<long long>());
  } else if constexpr (std::is_integral_v<V>) {
    if (!j.is_number_integer()) return error = "expected an integer, got " + j.dump(), false;
    return ReadNumber(j, out, error);
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!j.is_number()) return error = "expected a number, got " + j.dump(), false;
    return ReadNumber(j, out, error);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!j.is_string()) return error = "expected a text, got " + j.dump(), false;
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<V, Vec2>) {
    return ReadFloats<2>(j, &out.x, error);
  } else if constexpr (std::is_same_v<V, Vec3>) {
    return ReadFloats<3>(j, &out.x, error);
  } else if constexpr (std::is_same_v<V, Vec4>) {
    return ReadFloats<4>(j, &out.x, error);
  } else if constexpr (std::is_same_v<V, Quat>) {
    // Written as Euler angles in degrees.
    Vec3 e;
    // Read into a temporary, so a failure leaves the quaternion unchanged.
    if (!ReadFloats<3>(j, &e.x, error)) return false;
    out = FromEuler(e);
  } else {
    if (!j.is_array()) return error = "expected a list, got " + j.dump(), false;
    // Built aside and moved into out only after every item was read, so [1, "x"] for a list of
    // ints fails and keeps the old list. Nested lists recurse through the same branch.
    V list;
    for (const auto& item : j) {
      typename V::value_type v{};
      if (!Read(item, v, error)) return false;
      list.push_back(std::move(v));
    }
    out = std::move(list);
  }
  return true;
}

template <class V>
nlohmann::json Write(const V& v) {
  if constexpr (std::is_enum_v<V>)
    return static_cast<long long>(v);
  else if constexpr (std::is_same_v<V, Vec2>)
    return nlohmann::json::array({v.x, v.y});
  else if constexpr (std::is_same_v<V, Vec3>)
    return nlohmann::json::array({v.x, v.y, v.z});
  else if constexpr (std::is_same_v<V, Vec4>)
    return nlohmann::json::array({v.x, v.y, v.z, v.w});
  else if constexpr (std::is_same_v<V, Quat>) {
    const Vec3 e = ToEuler(v);
    return nlohmann::json::array({e.x, e.y, e.z});
  } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
    return v;
  } else {
    // Starts as an explicit array because a default json value is null: an empty list must come
    // out as [], which Read accepts, while it refuses null.
    nlohmann::json out = nlohmann::json::array();
    // By the element type: some libraries' vector<bool> hands out proxies, not bools.
    for (const auto& item : v) out.push_back(Write<typename V::value_type>(item));
    return out;
  }
}

}  // namespace engine::json_values
