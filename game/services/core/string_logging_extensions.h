#pragma once
#include <string>
#include <string_view>

// Rich-text markup around log texts; the platform log passes it through as plain text.
struct StringLoggingExtensions {
  StringLoggingExtensions() = delete;
  static std::string Colored(std::string_view message, std::string_view colorCode);
  static std::string Sized(std::string_view message, int size);
  static std::string Bold(std::string_view message);
  static std::string Italics(std::string_view message);
};
