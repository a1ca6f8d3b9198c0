#pragma once
#include <cstdint>
#include <filesystem>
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
  // Load for several paths, the files decoded side by side on a few threads (start-up loads
  // a game's worth of effects). The clips come in the order of the paths, null for
  // those that do not load; each failure is logged as Load logs it.
  static std::vector<AudioClipPtr> LoadAll(const std::vector<std::string>& resourcePaths);

  // Builds a clip from interleaved samples. Non-finite samples become 0. nullptr (logged)
  // for a channel count other than 1 or 2, a rate outside 1000..384000 Hz or a sample count
  // that is not a whole number of frames.
  static AudioClipPtr FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                  int frequency);

  // A clip that is decoded while it plays, a little ahead of the voice on a worker thread
  // (long music: decoding a track whole takes seconds and tens of megabytes). Loading reads
  // only the file's header and length. Each voice that plays it decodes on its own; it cannot
  // be a one-shot. Same paths, logging and sharing as Load.
  static AudioClipPtr Stream(std::string_view resourcePath);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (samples per channel).
  std::int64_t samples() const { return frames_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
  // Null for a streamed clip.
  const float* data() const { return samples_.data(); }

  bool streamed() const { return !file_.empty(); }
  // A streamed clip's file and its own rate and length, before conversion to frequency().
  const std::filesystem::path& file() const { return file_; }
  int fileFrequency() const { return fileFrequency_; }
  std::int64_t fileFrames() const { return fileFrames_; }

  // Forgets the clips shared by earlier loads: the next load of a path decodes again.
  static void ClearLoadCache();

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency,
            std::int64_t frames, std::filesystem::path file, int fileFrequency,
            std::int64_t fileFrames);
  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int frequency_;
  std::int64_t frames_;
  std::filesystem::path file_;
  int fileFrequency_ = 0;
  std::int64_t fileFrames_ = 0;
};

}  // namespace engine
