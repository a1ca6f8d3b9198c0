#include "engine/audio/audio_clip.h"

#include <cmath>
#include <map>

#include "engine/audio/clip_decoder.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sample_rate_converter.h"
#include "engine/core/log.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;

std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>>& LoadCache() {
  static std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels) {}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                    int frequency) {
  if (channels != 1 && channels != 2) {
    Log::Error("AudioClip \"" + name + "\": " + std::to_string(channels) +
               " channels (only mono and stereo are mixed)");
    return nullptr;
  }
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    Log::Error("AudioClip \"" + name + "\": sample rate " + std::to_string(frequency) +
               " Hz is outside 1000..384000");
    return nullptr;
  }
  if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
    Log::Error("AudioClip \"" + name + "\": " + std::to_string(interleaved.size()) +
               " samples are not a whole number of frames");
    return nullptr;
  }
  // One NaN would poison every sample it is mixed into.
  for (float& s : interleaved) {
    if (!std::isfinite(s)) s = 0.f;
  }
  return AudioClipPtr(new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

AudioClipPtr AudioClip::Load(std::string_view resourcePath) {
  auto& cache = LoadCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) {
    if (AudioClipPtr alive = it->second.lock()) return alive;
  }
  std::string error;
  const auto file = ResolveResourceFile(resourcePath, {".wav", ".ogg"}, &error);
  if (!file) {
    Log::Error("AudioClip: cannot load \"" + std::string(resourcePath) + "\": " + error);
    return nullptr;
  }
  audio_detail::DecodedSound sound;
  const bool isWav = file->extension() == ".wav";
  const bool decoded = isWav ? audio_detail::DecodeWav(*file, sound, error)
                             : audio_detail::DecodeOgg(*file, sound, error);
  if (!decoded) {
    Log::Error("AudioClip: cannot load \"" + std::string(resourcePath) + "\" from " +
               file->string() + ": " + error);
    return nullptr;
  }
  if (sound.frequency != Mixer::kSampleRate && sound.channels > 0) {
    std::vector<float> converted = SampleRateConverter::Convert(
        sound.samples, sound.channels, sound.frequency, Mixer::kSampleRate);
    // An empty result was logged; the mixer's own interpolation still plays the original.
    if (!converted.empty() || sound.samples.empty()) {
      sound.samples = std::move(converted);
      sound.frequency = Mixer::kSampleRate;
    }
  }
  AudioClipPtr clip = FromSamples(std::string(resourcePath), std::move(sound.samples),
                                  sound.channels, sound.frequency);
  if (clip) {
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[std::string(resourcePath)] = clip;
  }
  return clip;
}

void AudioClip::ClearLoadCache() {
  LoadCache().clear();
}

}  // namespace engine
