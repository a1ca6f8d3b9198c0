#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoded sound: float samples, interleaved, mono or stereo. Files are converted to the
// mixer's rate as they load; clips built from samples keep theirs (voices then resample by
// interpolation while mixing). Immutable once built, so the mixer reads it from the audio thread
// without locks while the game thread holds the owning reference.
class AudioClip {
 public:
  // Loads "<content>/Resources/<path>.wav" or ".ogg" (tried in that order). Paths that could
  // leave the resource folder, missing files and undecodable data are logged and give
  // nullptr. Clips still alive from an earlier load of the same path are shared.
  static AudioClipPtr Load(std::string_view resourcePath);

  // Builds a clip from interleaved samples. Non-finite samples become 0. nullptr (logged)
  // for a channel count other than 1 or 2, a rate outside 1000..384000 Hz or a sample count
  // that is not a whole number of frames.
  static AudioClipPtr FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                  int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (samples per channel).
  std::int64_t samples() const { return frames_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
  const float* data() const { return samples_.data(); }

  // Forgets the clips shared by earlier loads: the next load of a path decodes again.
  static void ClearLoadCache();

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);
  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int frequency_;
  std::int64_t frames_;
};

}  // namespace engine
