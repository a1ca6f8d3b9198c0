/*
 * Decides whether an address may be opened, checking length, scheme, forbidden bytes and host in
 * that order and reporting the first rule broken.
 */
#include <string>

#include "engine/platform/open_url.h"

namespace engine::platform {

namespace {
constexpr std::size_t kMaxUrl = 2048;

// Only `s` is folded to lower case, so `prefix` must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (url.size() > kMaxUrl) return refuse("longer than 2048 bytes");
  std::size_t rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return refuse("only http and https addresses are opened");
  }
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up would compare as negative and be refused as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return refuse("contains whitespace or control characters");
  }
  const std::string_view host = url.substr(rest);
  if (host.empty() || host.front() == '/' || host.front() == '?' || host.front() == '#') {
    return refuse("has no host");
  }
  return true;
}

}  // namespace engine::platform
