/*
 * Makes BoardPrizeWatch known to the component registry under the name its typeName() returns.
 */
#include "game/session/finish/register_finish_components.h"

#include "engine/core/component_registry.h"
#include "game/session/finish/board_prize_watch.h"

void RegisterFinishComponents() {
  engine::ComponentRegistry::Get().Register<BoardPrizeWatch>("BoardPrizeWatch");
}
