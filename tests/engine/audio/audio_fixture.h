/*
 * Builds the inputs for the audio tests and cleans up after them. Clips with predictable samples
 * come straight from memory, while WriteWav puts real files on disk for the loader to find under a
 * folder that ContentAt makes the content root. ContentAt has to stay alive for as long as a test
 * loads clips, since its destructor restores the old root. MixerTest gives each test a fresh mixer
 * and pulls frames from it on demand, so output depends only on what the test asked for.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/application.h"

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

// Writes a WAV file: `format` 1 (integer PCM) or 3 (float), `bits` per sample.
inline void WriteWav(const std::filesystem::path& file, int format, int bits, int channels,
                     int rate, const std::vector<double>& samples) {
  std::vector<std::uint8_t> data;
  for (double s : samples) {
    if (format == 3) {
      const float f = static_cast<float>(s);
      const auto* p = reinterpret_cast<const std::uint8_t*>(&f);
      data.insert(data.end(), p, p + 4);
    } else if (bits == 8) {
      // Eight-bit WAV samples are unsigned with silence at 128, so 0.5 becomes 191.5 and rounds to
      // 192.
      data.push_back(static_cast<std::uint8_t>(std::lround(s * 127.0 + 128.0)));
    } else {
      // Wider samples are signed and stored low byte first. With 16 bits, 0.5 * 32767 rounds to
      // 16384, written as the bytes 0x00 0x40.
      const std::int32_t v = static_cast<std::int32_t>(std::lround(s * ((1 << (bits - 1)) - 1)));
      for (int b = 0; b < bits / 8; ++b) data.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    }
  }
  // Copies the value as it lies in memory, which gives the little-endian order WAV needs on a
  // little-endian host.
  auto u32 = [](std::ofstream& o, std::uint32_t v) {
    o.write(reinterpret_cast<const char*>(&v), 4);
  };
  auto u16 = [](std::ofstream& o, std::uint16_t v) {
    o.write(reinterpret_cast<const char*>(&v), 2);
  };
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  u32(o, 36 + static_cast<std::uint32_t>(data.size()));
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, static_cast<std::uint16_t>(format));
  u16(o, static_cast<std::uint16_t>(channels));
  u32(o, static_cast<std::uint32_t>(rate));
  u32(o, static_cast<std::uint32_t>(rate * channels * bits / 8));
  u16(o, static_cast<std::uint16_t>(channels * bits / 8));
  u16(o, static_cast<std::uint16_t>(bits));
  o.write("data", 4);
  u32(o, static_cast<std::uint32_t>(data.size()));
  o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Points the content folder somewhere else for one test.
class ContentAt {
 public:
  explicit ContentAt(const std::filesystem::path& root)
      : saved_(engine::Application::contentPath()) {
    engine::Application::setContentPath(root.string());
    // Clips are cached by path, so without clearing at both ends a clip from one root could be
    // returned for the same path under another.
    engine::AudioClip::ClearLoadCache();
  }
  ~ContentAt() {
    engine::Application::setContentPath(saved_);
    engine::AudioClip::ClearLoadCache();
  }

 private:
  std::string saved_;
};

// A mixer rendered by hand on the test thread.
class MixerTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Mixer> mixer = std::make_unique<engine::Mixer>();

  // Interleaved stereo.
  std::vector<float> Render(int frames) {
    // The fill value is far outside the normal sample range, so frames the mixer fails to write
    // stand out.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
    mixer->Render(out.data(), frames);
    return out;
  }
  static float Left(const std::vector<float>& out, int frame) { return out[2 * frame]; }
  static float Right(const std::vector<float>& out, int frame) { return out[2 * frame + 1]; }
};

}  // namespace audio_test
