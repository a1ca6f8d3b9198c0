// Built for the browser only (Emscripten); empty elsewhere.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>

#include "engine/haptics/browser_vibration.h"

// At global scope, as Emscripten wants its JavaScript functions. The body is JavaScript:
// clang-format would split its operators ("===").
// clang-format off
EM_JS(void, VibrateInPage, (const unsigned short* steps, int count), {
  if (typeof navigator === "undefined" || !navigator.vibrate) return;
  const pattern = [];
  for (let i = 0; i < count; ++i) pattern.push(HEAPU16[(steps >> 1) + i]);
  navigator.vibrate(pattern);
});
// clang-format on

namespace engine {

void BrowserVibration::Play(const VibrationPattern& pattern) {
  if (pattern.empty()) return;
  const auto count = static_cast<int>(std::min(pattern.stepCount, VibrationPattern::kMaxSteps));
  VibrateInPage(pattern.steps.data(), count);
}

}  // namespace engine
#endif
