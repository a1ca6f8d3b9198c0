#pragma once
#include "engine/audio/mixer.h"

namespace engine {

// The sound output of the application: the main mixer and, when one opens, the sound card
// that plays it (SDL, 48 kHz stereo float). Without a card - headless runs, no driver, no
// device - the mixer follows the frame clock instead: nothing is heard, but voices advance,
// end and report as if it were.
class AudioDevice {
 public:
  // The resource holding the main mixer's groups and parameters (see Mixer::ApplyLayout).
  static constexpr const char* kLayoutPath = "Audio/MainMixer";

  // The mixer voices use by default, laid out from kLayoutPath when content has it. Lives for
  // the whole process; the first call starts the output with Start().
  static Mixer& MainMixer();

  // Opens the sound card unless the application is headless or `clockOnly` is set. A failure
  // is logged once and leaves the clock in charge. Calling it again reopens.
  static void Start(bool clockOnly = false);
  // Closes the sound card (the clock takes over). Safe to call at any time.
  static void Shutdown();
  static bool hasDevice();
};

}  // namespace engine
