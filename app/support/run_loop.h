#pragma once
#include <string>

#include "app/support/game_hooks.h"
#include "app/support/options.h"

namespace app {

// Runs the app with prepared options (see Prepare) until --frames / --seconds are used up, the
// window is closed, Application::Quit() is called or the process gets SIGINT / SIGTERM.
// Headless runs step a fixed 1/60 s per frame; windowed runs step real time. Returns the exit
// status: 0; 1 when a requested screenshot or dump could not be written; 2 when the game or
// scene could not be built.
int Run(const Options& options, const GameHooks& hooks);

// Makes a running loop stop after its current frame.
void RequestStop();

// The scene the player asked to switch to (F2 in the window) when the last Run ended for
// that; empty otherwise. The caller restarts the app in it.
const std::string& SwitchToScene();

}  // namespace app
