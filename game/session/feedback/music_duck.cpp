/*
 * Moves the mixer level towards a target chosen each frame from two pause flags, one set by the
 * application callback and one read from the session.
 */
#include "game/session/feedback/music_duck.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/time.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"

// Sets the normal level at once, without a glide.
void MusicDuck::Start() {
  current_ = normalDecibels;
  Apply();
}

void MusicDuck::OnApplicationPause(bool paused) {
  appPaused_ = paused;
}

void MusicDuck::Update() {
  Main* main = Main::Instance();
  const SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  sessionPaused_ = session && session->isPaused;
  const float target = ducked() ? duckedDecibels : normalDecibels;
  if (current_ == target) return;
  // The floor keeps the step above zero when both levels are equal.
  const float span = std::max(std::abs(normalDecibels - duckedDecibels), 1e-3f);
  // Unscaled time keeps the glide running while game time is slowed or stopped. From -6 to -20 dB
  // in 0.3 seconds, a frame of 1/60 second moves about 0.78 dB.
  const float step =
      glideSeconds > 0.0f ? span * engine::Time::unscaledDeltaTime() / glideSeconds : span;
  // Clamping lands exactly on the target, which the equality test above relies on to stop.
  current_ =
      current_ < target ? std::min(target, current_ + step) : std::max(target, current_ - step);
  Apply();
}

void MusicDuck::Apply() {
  engine::AudioDevice::MainMixer().SetFloat(parameter, current_);
}
