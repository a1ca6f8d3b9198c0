/*
 * Appends JSON text to a caller's string without clearing it. AppendJson walks a value recursively
 * and hands strings and floating-point numbers to the other helpers, which can also be called
 * alone. Numbers JSON can't express, infinities and NaN, become null.
 */
#include "app/support/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the < 0x20 test
    // below; unsigned, they are copied through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJsonFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0.0f) value = 0.0f;  // no "-0"
  char buf[32];
  // Writes the shortest text that reads back as the same float, without a terminator, hence the
  // append up to result.ptr.
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const float f = static_cast<float>(value);
  // A double that came from a float prints in the float's short form: 0.1f widened is
  // 0.10000000149011612 but appears as 0.1. Others keep full double precision.
  if (static_cast<double>(f) == value) {
    AppendJsonFloat(out, f);
    return;
  }
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

void AppendJson(std::string& out, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
    case Type::discarded:
      out += "null";
      return;
    case Type::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Type::number_integer:
      // Integers bypass the floating-point path, so values above 2^53 keep every digit.
      out += std::to_string(value.get<std::int64_t>());
      return;
    case Type::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      return;
    case Type::number_float:
      AppendJsonNumber(out, value.get<double>());
      return;
    case Type::string:
      AppendJsonString(out, value.get_ref<const std::string&>());
      return;
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      return;
    }
    case Type::object: {
      // nlohmann::json keeps object keys sorted, so the order is fixed.
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJson(out, item);
      }
      out += '}';
      return;
    }
    case Type::binary:
      out += "null";
      return;
  }
}

}  // namespace app
