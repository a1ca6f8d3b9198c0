#pragma once
#include "engine/haptics/vibration.h"

namespace engine {

// The phone's motor in a browser build (navigator.vibrate with the pattern's durations; the
// strength is not the page's to choose). Browsers without vibration, or that refuse it before
// the player touched the page, ignore the call. Defined in browser builds only.
class BrowserVibration : public VibrationDevice {
 public:
  void Play(const VibrationPattern& pattern) override;
};

}  // namespace engine
