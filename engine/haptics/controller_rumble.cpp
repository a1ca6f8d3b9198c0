/*
 * Keeps a list of open SDL controllers in step with device events and sends a rumble to each when
 * a pattern is played. HandleEvent passes added and removed events to Open and Close, and Play
 * loops over the list they maintain. If the subsystem did not start, events are ignored and the
 * list stays empty.
 */
#include "engine/haptics/controller_rumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

ControllerRumble::ControllerRumble() {
  // SDL returns 0 on success. It counts starts and stops, so the destructor quits only after a
  // start that worked.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) {
    Log::Warning(std::string("ControllerRumble: no game controller support: ") + SDL_GetError());
  }
}

ControllerRumble::~ControllerRumble() {
  // Handles are closed while the subsystem still runs, before it is quit below.
  for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::HandleEvent(const SDL_Event& event) {
  if (!started_) return;
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index when a controller is added but an instance id when one is removed.
    Open(event.cdevice.which);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    Close(event.cdevice.which);
  }
}

void ControllerRumble::Open(int deviceIndex) {
  // SDL announces a controller once per subsystem start, but a device index can name one
  // already open (announced again after a reconnect within the same frame).
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& pad : pads_) {
    if (pad.instance == instance) return;
  }
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("ControllerRumble: cannot open a game controller: ") + SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("ControllerRumble: game controller \"") + (name ? name : "?") +
            "\" connected");
  pads_.push_back(
      {controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), false});
}

void ControllerRumble::Close(std::int32_t instance) {
  const auto it = std::find_if(pads_.begin(), pads_.end(),
                               [instance](const Pad& pad) { return pad.instance == instance; });
  // A controller that failed to open was not listed, so its removal ends here.
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
}

void ControllerRumble::Play(const VibrationPattern& pattern) {
  const int ms = pattern.onMilliseconds();
  if (ms <= 0) return;
  // Rounds to SDL's 16-bit range: 0.5 gives 32768, 1.0 gives 65535.
  const auto level =
      static_cast<Uint16>(std::clamp(pattern.strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
  for (Pad& pad : pads_) {
    // A controller that refused is still tried each time; `refused` only stops the log line from
    // repeating.
    if (SDL_GameControllerRumble(pad.controller, level, level, static_cast<Uint32>(ms)) != 0 &&
        !pad.refused) {
      pad.refused = true;
      const char* name = SDL_GameControllerName(pad.controller);
      Log::Info(std::string("ControllerRumble: \"") + (name ? name : "?") +
                "\" cannot rumble: " + SDL_GetError());
    }
  }
}

}  // namespace engine
