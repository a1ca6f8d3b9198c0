#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

#include "engine/audio/clip_decoder.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sample_rate_converter.h"
#include "engine/audio/sound_decoder.h"
#include "engine/core/log.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;

using ClipCache = std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>>;
ClipCache& LoadCache() {
  static ClipCache cache;
  return cache;
}
ClipCache& StreamCache() {
  static ClipCache cache;
  return cache;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency,
                     std::int64_t frames, std::filesystem::path file, int fileFrequency,
                     std::int64_t fileFrames)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      file_(std::move(file)),
      fileFrequency_(fileFrequency),
      fileFrames_(fileFrames) {}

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

namespace {
// A file decoded and converted to the mixer's rate, or why not. Touches nothing shared, so
// several run at once (LoadAll); the caller logs and builds the clip.
struct Decoded {
  std::string error;  // empty when decoded
  audio_detail::DecodedSound sound;
};

Decoded DecodeFile(std::string_view resourcePath) {
  Decoded out;
  const std::string quoted = "\"" + std::string(resourcePath) + "\"";
  std::string error;
  const auto file = ResolveResourceFile(resourcePath, {".wav", ".ogg"}, &error);
  if (!file) {
    out.error = "AudioClip: cannot load " + quoted + ": " + error;
    return out;
  }
  audio_detail::DecodedSound& sound = out.sound;
  const bool isWav = file->extension() == ".wav";
  const bool decoded = isWav ? audio_detail::DecodeWav(*file, sound, error)
                             : audio_detail::DecodeOgg(*file, sound, error);
  if (!decoded) {
    out.error = "AudioClip: cannot load " + quoted + " from " + file->string() + ": " + error;
    return out;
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
  return out;
}

AudioClipPtr Cached(std::string_view resourcePath) {
  auto& cache = LoadCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.lock();
  return nullptr;
}

// The clip of a decoded file, shared through the load cache; logs a failed decode.
AudioClipPtr Built(std::string_view resourcePath, Decoded& decoded) {
  if (!decoded.error.empty()) {
    Log::Error(decoded.error);
    return nullptr;
  }
  audio_detail::DecodedSound& sound = decoded.sound;
  AudioClipPtr clip = AudioClip::FromSamples(std::string(resourcePath), std::move(sound.samples),
                                             sound.channels, sound.frequency);
  if (clip) {
    auto& cache = LoadCache();
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[std::string(resourcePath)] = clip;
  }
  return clip;
}
}  // namespace

AudioClipPtr AudioClip::Load(std::string_view resourcePath) {
  if (AudioClipPtr alive = Cached(resourcePath)) return alive;
  Decoded decoded = DecodeFile(resourcePath);
  return Built(resourcePath, decoded);
}

std::vector<AudioClipPtr> AudioClip::LoadAll(const std::vector<std::string>& resourcePaths) {
  std::vector<AudioClipPtr> clips(resourcePaths.size());
  std::vector<std::size_t> missing;
  for (std::size_t i = 0; i < resourcePaths.size(); ++i) {
    clips[i] = Cached(resourcePaths[i]);
    if (!clips[i]) missing.push_back(i);
  }
  // Ogg files are decoded side by side on a few threads of its own, the rest here (SDL reads
  // WAV files, and keeps an error text per thread that a thread of ours would leave behind);
  // logged and shared in the order given, as Load one by one would.
  std::vector<Decoded> decoded(missing.size());
  std::vector<std::size_t> apart, here;
  for (std::size_t k = 0; k < missing.size(); ++k) {
    const auto file = ResolveResourceFile(resourcePaths[missing[k]], {".wav", ".ogg"});
    (file && file->extension() == ".ogg" ? apart : here).push_back(k);
  }
  std::atomic<std::size_t> next{0};
  const auto decodeApart = [&] {
    for (std::size_t i = next++; i < apart.size(); i = next++) {
      decoded[apart[i]] = DecodeFile(resourcePaths[missing[apart[i]]]);
    }
  };
#ifdef __EMSCRIPTEN__
  const std::size_t helpers = 0;  // the page has no threads
#else
  const std::size_t helpers = std::min<std::size_t>(
      {apart.size() / 2, std::max(std::thread::hardware_concurrency(), 1u) - 1, 3});
#endif
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(decodeApart);
  for (std::size_t k : here) decoded[k] = DecodeFile(resourcePaths[missing[k]]);
  decodeApart();
  for (std::thread& t : threads) t.join();
  for (std::size_t k = 0; k < missing.size(); ++k) {
    const std::size_t i = missing[k];
    // A path given twice is decoded twice but shared from its first build.
    clips[i] = Cached(resourcePaths[i]);
    if (!clips[i]) clips[i] = Built(resourcePaths[i], decoded[k]);
  }
  return clips;
}

AudioClipPtr AudioClip::Stream(std::string_view resourcePath) {
  auto& cache = StreamCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) {
    if (AudioClipPtr alive = it->second.lock()) return alive;
  }
  const std::string where = "AudioClip: cannot stream \"" + std::string(resourcePath) + "\"";
  std::string error;
  const auto file = ResolveResourceFile(resourcePath, {".wav", ".ogg"}, &error);
  if (!file) {
    Log::Error(where + ": " + error);
    return nullptr;
  }
  const auto decoder = audio_detail::OpenSoundDecoder(*file, error);
  if (!decoder) {
    Log::Error(where + " from " + file->string() + ": " + error);
    return nullptr;
  }
  const int rate = decoder->frequency();
  std::string fault;
  if (rate < kMinFrequency || rate > kMaxFrequency) {
    fault = "sample rate " + std::to_string(rate) + " Hz is outside 1000..384000";
  } else if (decoder->frames() <= 0) {
    fault = "the file states no length";
  } else if (decoder->frames() > std::int64_t{rate} * 60 * 15) {
    fault = "the sound is longer than 15 minutes";
  }
  if (!fault.empty()) {
    Log::Error(where + " from " + file->string() + ": " + fault);
    return nullptr;
  }
  // Converted to the mixer's rate as it decodes: the clip's length is in the mixer's frames.
  const auto frames = static_cast<std::int64_t>(std::llround(
      static_cast<double>(decoder->frames()) * Mixer::kSampleRate / static_cast<double>(rate)));
  AudioClipPtr clip(new AudioClip(std::string(resourcePath), {}, decoder->channels(),
                                  Mixer::kSampleRate, frames, *file, rate, decoder->frames()));
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  cache[std::string(resourcePath)] = clip;
  return clip;
}

void AudioClip::ClearLoadCache() {
  LoadCache().clear();
  StreamCache().clear();
}

}  // namespace engine
