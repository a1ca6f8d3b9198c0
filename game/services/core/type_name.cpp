/*
 * Turns the mangled names from type_info into readable ones through the C++ ABI's demangler, and
 * can cut them down to the bare class name.
 */
#include "game/services/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string DemangledTypeName(const char* mangledName) {
  int status = 0;
  // The demangler returns a malloc'ed buffer, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
  // A name that cannot be demangled comes back as it was given.
  return status == 0 && text ? std::string(text.get()) : std::string(mangledName);
}

std::string SimpleTypeName(const std::type_info& type) {
  const std::string full = DemangledTypeName(type);
  // Keep the last name at template depth 0; "a::B<c::D>::E<F>" -> "E".
  std::string name;
  int depth = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char ch = full[i];
    if (ch == '<') {
      ++depth;
    } else if (ch == '>') {
      --depth;
    } else if (depth == 0) {
      if (ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
        // A "::" at depth 0 shows that the text so far was only a qualifier, so it is dropped. In
        // "a::B<c::D>::E<F>" this discards "a", then "B", and leaves "E"; the extra step skips the
        // second colon.
        name.clear();
        ++i;
      } else if (ch != ' ') {
        name += ch;
      }
    }
  }
  return name.empty() ? full : name;
}
