#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/platform/open_url.h"

// A new tab without a handle back to the game's page (which also means the browser does not
// say whether a blocker stopped it).
// clang-format off
EM_JS(void, OpenInNewTab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace engine::platform {

// In the browser the address opens in a new tab; the launcher cannot be waited for.
OpenUrlResult OpenUrl(const std::string& url, bool) {
  std::string why;
  if (!IsOpenableUrl(url, &why)) {
    Log::Warning("OpenUrl refused an address: " + why);
    return OpenUrlResult::Refused;
  }
  OpenInNewTab(url.c_str());
  Log::Info("OpenUrl: " + url);
  return OpenUrlResult::Opened;
}

}  // namespace engine::platform
