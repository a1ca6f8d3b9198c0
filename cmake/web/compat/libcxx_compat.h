// Included ahead of every C++ file of the web build: the C++20 library pieces that the libc++ of
// Debian's emscripten 3.1.6 lacks (std::bit_cast, and floating-point to_chars / from_chars),
// with the standard's behaviour. The desktop build uses the standard library's own.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>  // libstdc++ brings it in through <functional>; sources rely on that

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace rs_compat {

// The shortest "%.Ng" text that reads back as the same value.
template <class T>
to_chars_result ShortestText(char* first, char* last, T value) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                              : static_cast<T>(std::strtod(text, nullptr));
    if (back == value || value != value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

template <class T>
from_chars_result ReadNumber(const char* first, const char* last, T& value) {
  // The standard's grammar: no leading blanks, no '+', no hexadecimal prefix.
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || !((*digits >= '0' && *digits <= '9') || *digits == '.' ||
                          *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N')) {
    return {first, errc::invalid_argument};
  }
  std::string text(first, last);
  if (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    text.resize(static_cast<size_t>(digits - first) + 1);
  }
  char* end = nullptr;
  errno = 0;
  const double read = sizeof(T) == sizeof(float) ? std::strtof(text.c_str(), &end)
                                                 : std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = static_cast<T>(read);
  return {ptr, errc()};
}

}  // namespace rs_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return rs_compat::ShortestText(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return rs_compat::ShortestText(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return rs_compat::ReadNumber(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return rs_compat::ReadNumber(first, last, value);
}

}  // namespace std
#endif
