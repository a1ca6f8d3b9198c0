#pragma once

namespace app {

// Paces a windowed run while nothing is going on (the game paused, the window unfocused or
// minimised): a short stretch at the full rate after the idle begins and after every event,
// so menus animate in and answer taps, then one frame every `idleInterval` seconds and
// sleep in between, waking early for events.
class IdlePacer {
 public:
  static constexpr double kLively = 0.6;        // seconds at the full rate
  static constexpr double kIdleInterval = 2.0;  // seconds between idle frames

  // Whether the frame at `now` should be stepped and drawn.
  bool ShouldStep(bool idle, double now);
  // Something arrived (input, a window event): back to the full rate for a while.
  void NoteEvent(double now) { livelyUntil_ = now + kLively; }
  // How long to wait for events before asking again.
  double WaitSeconds(double now) const;

 private:
  bool wasIdle_ = false;
  double livelyUntil_ = 0.0;
  double lastStep_ = -1e9;
};

}  // namespace app
