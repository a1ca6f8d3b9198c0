#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace audio_test {

// A clip whose every sample is `value`.
inline engine::AudioClipPtr Constant(float value, int frames, int channels = 1,
                                     int rate = engine::Mixer::kSampleRate) {
  return engine::AudioClip::FromSamples("constant", std::vector<float>(frames * channels, value),
                                        channels, rate);
}

// A mono clip whose sample i is i / frames: the output value tells the play position.
inline engine::AudioClipPtr Ramp(int frames, int rate = engine::Mixer::kSampleRate) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / frames;
  return engine::AudioClip::FromSamples("ramp", std::move(s), 1, rate);
}

// A mixer rendered by hand on the test thread.
class MixerTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Mixer> mixer = std::make_unique<engine::Mixer>();

  // Interleaved stereo.
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
    mixer->Render(out.data(), frames);
    return out;
  }
  static float Left(const std::vector<float>& out, int frame) { return out[2 * frame]; }
  static float Right(const std::vector<float>& out, int frame) { return out[2 * frame + 1]; }
};

}  // namespace audio_test
