/*
 * Chooses a decoder by file extension and supplies the one for WAV. An Ogg file goes to
 * OpenVorbisDecoder, while a WAV file is decoded in full first and its samples are moved into a
 * WavDecoder, whose Read and Seek then just move a frame position through memory.
 */
#include "engine/audio/sound_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/audio/clip_decoder.h"
#include "engine/audio/vorbis_decoder.h"

namespace engine::audio_detail {
namespace {

// WAV files are small and read whole (by SDL); this hands the samples out in pieces.
class WavDecoder final : public SoundDecoder {
 public:
  explicit WavDecoder(DecodedSound sound) : sound_(std::move(sound)) {
    channels_ = sound_.channels;
    frequency_ = sound_.frequency;
    // A trailing partial frame is not counted, and zero channels give zero frames instead of a
    // division by zero.
    frames_ = channels_ > 0 ? static_cast<std::int64_t>(sound_.samples.size()) / channels_ : 0;
  }

  int Read(float* out, int frames) override {
    // With 100 frames left, a request for 256 returns 100 and the next one 0.
    const int n = static_cast<int>(std::min<std::int64_t>(frames, frames_ - next_));
    if (n <= 0) return 0;
    std::memcpy(out, sound_.samples.data() + next_ * channels_,
                sizeof(float) * static_cast<std::size_t>(n) * static_cast<std::size_t>(channels_));
    next_ += n;
    return n;
  }

  bool Seek(std::int64_t frame) override {
    // A position past the end is accepted; the next Read then returns 0.
    next_ = std::clamp<std::int64_t>(frame, 0, frames_);
    return true;
  }

 private:
  DecodedSound sound_;
  std::int64_t next_ = 0;
};

}  // namespace

std::unique_ptr<SoundDecoder> OpenSoundDecoder(const std::filesystem::path& file,
                                               std::string& error) {
  const std::string extension = file.extension().string();
  if (extension == ".ogg") return OpenVorbisDecoder(file, error);
  if (extension == ".wav") {
    DecodedSound sound;
    if (!DecodeWav(file, sound, error)) return nullptr;
    return std::make_unique<WavDecoder>(std::move(sound));
  }
  error = "no decoder for \"" + extension + "\" files";
  return nullptr;
}

}  // namespace engine::audio_detail
