#pragma once
#include "game/menus/legacy/vl_event.h"

// The older frame's class-wide event hub.
struct VLPlayerEvents {
  static inline VLEvent<> OnGameStart;
};
