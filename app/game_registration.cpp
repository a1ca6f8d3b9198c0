#include "app/game_registration.h"

namespace app {

// The one place where the game is wired to the app. Game modules that exist fill the hooks
// here, e.g. hooks.startup = game::Boot; hooks.trace = game::FillTrace. Until then the app
// runs an empty scene and writes traces with the game's fields left null.
void RegisterGame(GameHooks& hooks) {
  (void)hooks;
}

}  // namespace app
