#include "game/services/persistence/record_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace record_json {
namespace {

// Whole numbers get ".0" so a float member reads as a float, not as an integer.
void AppendNumber(const char* begin, const char* end, std::string& out) {
  const std::string_view text(begin, static_cast<std::size_t>(end - begin));
  out += text;
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// JSON has no NaN or infinities; they are written as the texts most JSON writers use and read
// back from them.
bool WriteNonFinite(double value, std::string& out) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
  } else if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else {
    return false;
  }
  return true;
}

}  // namespace

void WriteFloat(float value, std::string& out) {
  if (WriteNonFinite(value, out)) return;
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
  AppendNumber(buffer, r.ptr, out);
}

void WriteDouble(double value, std::string& out) {
  if (WriteNonFinite(value, out)) return;
  char buffer[40];
  const auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
  AppendNumber(buffer, r.ptr, out);
}

void WriteText(std::string_view text, std::string& out) {
  out += OrderedJson(std::string(text)).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool ReadFloat(const OrderedJson& j, float& out, std::string& error) {
  double d = 0.0;
  if (!ReadFloatingPoint(j, d, error)) return false;
  // Converting a finite double past the float range is undefined; infinities stay as they are.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return error = "number out of range for a float: " + Describe(j), false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ReadFloatingPoint(const OrderedJson& j, double& out, std::string& error) {
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN") return out = std::nan(""), true;
    if (s == "Infinity") return out = HUGE_VAL, true;
    if (s == "-Infinity") return out = -HUGE_VAL, true;
  }
  error = "expected a number, got " + Describe(j);
  return false;
}

bool ReadInteger(const OrderedJson& j, long long minValue, long long maxValue, long long& out,
                 std::string& error) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      const auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(maxValue)) {
        return error = "integer out of range: " + Describe(j), false;
      }
      out = static_cast<long long>(u);
    } else {
      out = j.get<long long>();
    }
  } else if (j.is_number_float()) {
    // A whole number written with a fraction part ("3.0") still names an integer.
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) {
      return error = "expected an integer, got " + Describe(j), false;
    }
    out = static_cast<long long>(d);
  } else {
    return error = "expected an integer, got " + Describe(j), false;
  }
  if (out < minValue || out > maxValue)
    return error = "integer out of range: " + Describe(j), false;
  return true;
}

std::string Describe(const OrderedJson& j, std::size_t limit) {
  std::string out = std::string(j.type_name()) + " ";
  const std::size_t end = out.size() + limit;
  struct Open {
    const OrderedJson* value;
    OrderedJson::const_iterator next;
  };
  std::vector<Open> open;
  auto start = [&](const OrderedJson& v) {
    if (v.is_array() || v.is_object()) {
      out += v.is_array() ? '[' : '{';
      open.push_back({&v, v.cbegin()});
    } else if (v.is_string()) {
      WriteText(std::string_view(v.get_ref<const std::string&>()).substr(0, limit), out);
    } else {
      out += v.dump();  // a scalar: no nesting
    }
  };
  start(j);
  while (!open.empty() && out.size() < end) {
    Open& top = open.back();
    if (top.next == top.value->cend()) {
      out += top.value->is_array() ? ']' : '}';
      open.pop_back();
      continue;
    }
    if (top.next != top.value->cbegin()) out += ',';
    const auto item = top.next++;
    if (top.value->is_object()) {
      WriteText(std::string_view(item.key()).substr(0, limit), out);
      out += ':';
    }
    start(*item);  // may grow `open`: `top` is not used after this
  }
  if (out.size() > end || !open.empty()) {
    out.resize(std::min(out.size(), end));
    out += "...";
  }
  return out;
}

std::optional<OrderedJson> Parse(std::string_view text, std::string& error) {
  // The JSON reader takes a NUL byte for the end of the text: whatever follows it would be
  // accepted unread.
  if (const std::size_t at = text.find('\0'); at != std::string_view::npos) {
    error = "a NUL byte at offset " + std::to_string(at);
    return std::nullopt;
  }
  try {
    return OrderedJson::parse(text.begin(), text.end());
  } catch (const OrderedJson::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace record_json

std::string RecordJson::Indent(const std::string& compact) {
  // Reparsing keeps the member order, and every number our writer produced prints back as the
  // same text (the shortest double text of a shortest float text is that text).
  std::string error;
  auto parsed = record_json::Parse(compact, error);
  return parsed ? parsed->dump(4) : compact;
}
