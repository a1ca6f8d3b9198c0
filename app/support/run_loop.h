#pragma once
#include "app/support/game_hooks.h"
#include "app/support/options.h"

namespace app {

// Runs the app with prepared options (see Prepare) until --frames / --seconds are used up, the
// window is closed, Application::Quit() is called or the process gets SIGINT / SIGTERM.
// Headless runs step a fixed 1/60 s per frame; windowed runs step real time. Returns the exit
// status: 0, or 1 when a requested screenshot could not be written.
int Run(const Options& options, const GameHooks& hooks);

// Makes a running loop stop after its current frame.
void RequestStop();

}  // namespace app
