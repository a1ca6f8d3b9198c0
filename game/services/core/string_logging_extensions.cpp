/*
 * Wraps a text in one pair of rich-text tags per call and returns a new string, so nested calls
 * combine styles, the outermost call giving the outermost tags. The message goes in unchanged,
 * with no escaping of markup it already holds.
 */
#include "game/services/core/string_logging_extensions.h"

// colorCode is placed right after the '#', so pass it without one, as in "FF0000".
std::string StringLoggingExtensions::Colored(std::string_view message, std::string_view colorCode) {
  std::string out = "<color=#";
  out.append(colorCode).append(">").append(message).append("</color>");
  return out;
}

std::string StringLoggingExtensions::Sized(std::string_view message, int size) {
  std::string out = "<size=" + std::to_string(size) + ">";
  out.append(message).append("</size>");
  return out;
}

std::string StringLoggingExtensions::Bold(std::string_view message) {
  std::string out = "<b>";
  out.append(message).append("</b>");
  return out;
}

std::string StringLoggingExtensions::Italics(std::string_view message) {
  std::string out = "<i>";
  out.append(message).append("</i>");
  return out;
}
