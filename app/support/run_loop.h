#pragma once
#include <memory>
#include <optional>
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

// The same run in steps, for a host that owns the loop (the browser calls Frame once per
// display refresh). Run() is Start, Frame until it answers false, Finish.
class RunLoop {
 public:
  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The host paces the frames: an idle stretch skips frames instead of waiting for events,
  // and Finish prints the run's one-line summary as a headless run does.
  void SetHostPaced(bool paced) { hostPaced_ = paced; }
  // Sets the run up and builds the first scene. An exit status when the run cannot start
  // (see Run); nothing when frames may follow.
  std::optional<int> Start(const Options& options, const GameHooks& hooks);
  // Runs one frame when one is due. False when the run is over: call Finish.
  bool Frame();
  // Screenshot, dump, summary and shut-down; the run's exit status.
  int Finish();

 private:
  struct State;
  std::unique_ptr<State> s_;
  bool hostPaced_ = false;
};

// Makes a running loop stop after its current frame.
void RequestStop();

// The scene the player asked to switch to (F2 in the window) when the last Run ended for
// that; empty otherwise. The caller restarts the app in it.
const std::string& SwitchToScene();

}  // namespace app
