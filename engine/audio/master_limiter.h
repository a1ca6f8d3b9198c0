#pragma once
#include <algorithm>
#include <cmath>

namespace engine::audio_detail {

// A peak limiter on the stereo sum: the gain drops at once to keep the louder channel under
// the ceiling and recovers smoothly, so a pile of effects over the music never clips. Audio
// thread only; no allocation.
class MasterLimiter {
 public:
  static constexpr float kCeiling = 1.0f;  // full scale
  explicit MasterLimiter(int sampleRate, float releaseSeconds = 0.08f)
      : release_(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(sampleRate)))) {}

  // Limits `frames` interleaved stereo frames in place.
  void Process(float* stereo, int frames) {
    for (int k = 0; k < frames; ++k) {
      float& l = stereo[2 * k];
      float& r = stereo[2 * k + 1];
      const float peak = std::max(std::abs(l), std::abs(r));
      gain_ += (1.0f - gain_) * release_;
      if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
      l *= gain_;
      r *= gain_;
    }
  }
  float gain() const { return gain_; }

 private:
  float release_;
  float gain_ = 1.0f;
};

}  // namespace engine::audio_detail
