#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Band-limited sample-rate conversion of interleaved float audio (libsamplerate's sinc
// converter). Linear interpolation, which the mixer uses for pitch, folds everything above
// the source's Nyquist back as images at the top of the band; this removes them before the
// mixer sees the sound.
//
// Streaming: Process may be called with any number of frames; the converter keeps its
// filter state between calls, so a sound fed in pieces converts exactly as in one piece.
class SampleRateConverter {
 public:
  // An unusable converter (logged, `ok()` false) for channels outside 1..8 or a rate
  // outside 1000..384000 Hz.
  SampleRateConverter(int channels, int fromRate, int toRate);
  ~SampleRateConverter();
  SampleRateConverter(const SampleRateConverter&) = delete;
  SampleRateConverter& operator=(const SampleRateConverter&) = delete;

  bool ok() const { return state_ != nullptr; }
  // Appends the converted frames of `in` to `out`. With `last` the filter's tail is flushed
  // too, and the converter starts over on the next call. False (logged) on a converter
  // error; `out` then holds what was converted before it.
  bool Process(const float* in, std::int64_t frames, bool last, std::vector<float>& out);

  // One step of an endless conversion into the caller's storage, for a stream that is fed
  // as it decodes: reads up to `frames` frames of `in` (`used` says how many), writes up to
  // `capacity` frames to `out` and returns how many; -1 (logged) on a converter error.
  // Allocates nothing.
  long Step(const float* in, long frames, float* out, long capacity, long& used);
  // Forgets the filter's state, for a stream that jumps.
  void Restart();

  // A whole sound in one call. The output's frame count is frames * toRate / fromRate,
  // rounded. Empty on failure.
  static std::vector<float> Convert(const std::vector<float>& interleaved, int channels,
                                    int fromRate, int toRate);

 private:
  struct StateDeleter {
    void operator()(void* state) const;
  };
  std::unique_ptr<void, StateDeleter> state_;
  int channels_;
  double ratio_;
};

}  // namespace engine
