/*
 * Walks a shader compiler log line by line and swaps a leading source number for the matching file
 * name. Other lines pass through unchanged.
 */
#include "engine/render/shader_log.h"

#include <cctype>
#include <cstddef>

namespace engine {

std::string NameShaderSources(std::string_view log, const std::vector<std::string>& names) {
  std::string out;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    const std::string_view line = log.substr(start, end - start);
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    // With names[0] \"a.glsl\", \"0:12(5)\" becomes \"a.glsl:12(5)\"; \"12 errors\" has no ':' or
    // '(' after its digits and stays as it is.
    const bool tagged =
        digits > 0 && digits < line.size() && (line[digits] == ':' || line[digits] == '(');
    const std::size_t index = tagged ? std::stoul(std::string(line.substr(0, digits))) : 0;
    if (tagged && index < names.size()) {
      out += names[index];
      out += line.substr(digits);
    } else {
      out += line;
    }
    // Writes back only the line breaks that were there, so an unterminated last line stays
    // unterminated.
    if (end < log.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace engine
