#include <emscripten.h>

#include "engine/core/log.h"
#include "engine/platform/open_url.h"

// A new tab without a handle back to the game's page.
EM_JS(int, OpenInNewTab, (const char* url), {
  return window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer') != = undefined ? 1 : 0;
});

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
