/*
 * Holds the one shared hook table, created empty on first use.
 */
#include "app/support/game_hooks.h"

namespace app {

GameHooks& Hooks() {
  static GameHooks hooks;
  return hooks;
}

}  // namespace app
