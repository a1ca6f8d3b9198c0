#pragma once
#include <cstdint>
#include <vector>

#include "engine/haptics/vibration.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// The rumble of the connected game controllers, through SDL. Controllers are opened as SDL
// announces them (HandleEvent with the events the window drains; those connected at start-up
// are announced too) and closed when pulled out. Without a controller, or where SDL cannot
// start its controller support (logged once), Play does nothing.
class ControllerRumble : public VibrationDevice {
 public:
  ControllerRumble();
  ~ControllerRumble() override;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;

  // Whether SDL's controller support started.
  bool started() const { return started_; }
  std::size_t controllerCount() const { return pads_.size(); }

  // Opens a controller on SDL_CONTROLLERDEVICEADDED and closes it on
  // SDL_CONTROLLERDEVICEREMOVED; other events are ignored.
  void HandleEvent(const SDL_Event& event);
  // A controller cannot pause within a pulse: every open one rumbles for the pattern's
  // summed on-time at its strength on both motors.
  void Play(const VibrationPattern& pattern) override;

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::int32_t instance = -1;
    bool refused = false;  // told once that it cannot rumble
  };
  void Open(int deviceIndex);
  void Close(std::int32_t instance);

  bool started_ = false;
  std::vector<Pad> pads_;
};

}  // namespace engine
