#pragma once
// Properties every reader's answer must have, for the fuzz entries.
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline bool OneLine(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

// The first warning or error line of `log`, or "" when there is none.
inline std::string FirstComplaint(const engine::LogCapture& log) {
  for (const auto& line : log.lines()) {
    if (line.level != engine::LogLevel::Info) return line.text;
  }
  return {};
}

// A fault when a logged line spans several lines (a log reader takes them for several).
inline std::string MultiLineLog(const engine::LogCapture& log) {
  for (const auto& line : log.lines()) {
    if (!OneLine(line.text)) return "a log line with a line break: " + line.text.substr(0, 200);
  }
  return {};
}

}  // namespace fuzz
