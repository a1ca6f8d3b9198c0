#pragma once
#include <string>
#include <string_view>

namespace engine::platform {

enum class OpenUrlResult {
  Opened,    // the launcher was started (and, when waited for, succeeded)
  Refused,   // not an http(s) address, or not a clean one
  Headless,  // no desktop to open it on: logged only
  Failed,    // the launcher could not be started or reported failure
};

// Whether `url` may be handed to the desktop: "http://" or "https://" (any case) followed
// by a host, at most 2048 bytes, with no whitespace or control characters. Other schemes
// (javascript:, file:, data:, ...) are refused. `why` receives the reason for a refusal.
bool IsOpenableUrl(std::string_view url, std::string* why = nullptr);

// Opens a web address in the desktop's browser with "xdg-open <url>", started directly
// (posix_spawnp, never through a shell), so characters such as ; | $ ` & stay part of the
// single argument. Does nothing but log when the application is headless. The launcher is
// reaped in the background unless `waitForLauncher`, which waits for it and reports its
// exit status.
OpenUrlResult OpenUrl(const std::string& url, bool waitForLauncher = false);

}  // namespace engine::platform
