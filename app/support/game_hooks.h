#pragma once
#include <functional>
#include <string>

#include "app/support/options.h"
#include "app/support/trace_frame.h"

namespace app {

// Where the game plugs into the app. The game's glue fills these before the app runs (see
// app/game_registration.cpp); every hook is optional.
struct GameHooks {
  // Builds the first scene (the game, or the content scene of --scene), after the engine is
  // set up and before the first frame. Flags the game reads itself (--level) are in the
  // options. Returns an empty string, or one line saying why nothing could be built.
  std::function<std::string(const Options&)> startup;
  // Fills the game's fields of every trace line, after the frame has run.
  std::function<void(TraceFrame&)> trace;
  // Starts the built-in bot for --autoplay (it drives the game through engine::Input).
  std::function<void()> autoplay;
  // Whether the game is paused and waits for the player (a windowed run then draws rarely).
  std::function<bool()> idle;
  // After the last frame, before the process ends.
  std::function<void()> shutdown;
};

GameHooks& Hooks();

}  // namespace app
