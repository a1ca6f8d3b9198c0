/*
 * Passes the --controllers names to AlternateControllers and puts the flag's name before any error
 * it reports.
 */
#include "app/game_controllers.h"

#include "game/modes/alternate_controllers.h"

namespace app {

std::string InstallGameControllers(const Options& options) {
  if (options.controllers.empty()) return {};
  std::string error;
  if (!AlternateControllers::Install(options.controllers, error)) return "--controllers: " + error;
  return {};
}

}  // namespace app
