#pragma once
#include <string>

#include "app/support/options.h"

namespace app {

// --controllers: installs the named alternate session controllers after the standard ones of
// every session of the run. Returns one line naming the unknown controller and listing the
// known ones, or an empty string.
std::string InstallGameControllers(const Options& options);

}  // namespace app
