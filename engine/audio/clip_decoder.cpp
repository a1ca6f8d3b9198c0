/*
 * Decodes whole WAV and Ogg Vorbis files into memory as interleaved floats, keeping the file's own
 * sample rate. WAV data is loaded by SDL and converted in one pass, while Ogg data is read in
 * chunks until the decoder reports its end. Both stop with an error above the same frame limit. A
 * failed Ogg decode may leave samples in `out`, so callers should use it only after a true result.
 */
#include "engine/audio/clip_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/audio/sound_decoder.h"
#include "engine/audio/vorbis_decoder.h"

namespace engine::audio_detail {
namespace {
// Longest sound we decode: a malformed header must not make us allocate without bound.
constexpr std::int64_t kMaxFrames = std::int64_t{48000} * 60 * 15;
}  // namespace

bool DecodeWav(const std::filesystem::path& file, DecodedSound& out, std::string& error) {
  SDL_AudioSpec wavFormat{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length)) {
    error = std::string("not a readable WAV file (") + SDL_GetError() + ")";
    return false;
  }
  // Files with more than two channels are mixed down to two by the SDL conversion. The same rate
  // is passed as source and target below, so only the sample format and the channel count can
  // change.
  const int channels = std::min<int>(wavFormat.channels, 2);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                        channels, wavFormat.freq) < 0) {
    error = std::string("unsupported WAV sample format (") + SDL_GetError() + ")";
    SDL_FreeWAV(buffer);
    return false;
  }
  const int frameBytesIn = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
  // The division drops an incomplete last frame: 4002 bytes of 16-bit stereo, at 4 bytes a frame,
  // give 1000 frames. A frame size of 0 gives none instead of dividing by zero.
  const std::int64_t frames = frameBytesIn > 0 ? length / frameBytesIn : 0;
  // The limit is 43,200,000 frames, which is 15 minutes at 48 kHz.
  if (frames > kMaxFrames) {
    error = "the sound is longer than 15 minutes";
    SDL_FreeWAV(buffer);
    return false;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the input, and not just the result.
  std::vector<Uint8> work(
      static_cast<std::size_t>(frames) * frameBytesIn * std::max(cvt.len_mult, 1) + 16);
  std::memcpy(work.data(), buffer, static_cast<std::size_t>(frames) * frameBytesIn);
  // The data has been copied, so the returns further down have no SDL buffer to free.
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(frames * frameBytesIn);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("WAV conversion failed (") + SDL_GetError() + ")";
    return false;
  }
  // len_cvt is set by the conversion; when none was needed, the input length is the result's
  // length.
  const std::size_t converted =
      cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : static_cast<std::size_t>(cvt.len);
  out.samples.resize(converted / sizeof(float));
  std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(float));
  // Cuts the sample count to a multiple of the channels, so that `out` holds only complete frames.
  out.samples.resize(out.samples.size() / channels * channels);
  out.channels = channels;
  out.frequency = wavFormat.freq;
  return true;
}

bool DecodeOgg(const std::filesystem::path& file, DecodedSound& out, std::string& error) {
  const std::unique_ptr<SoundDecoder> decoder = OpenVorbisDecoder(file, error);
  if (!decoder) return false;
  const int channels = decoder->channels();
  // The stated length only sizes the first allocation; decoding runs until the data ends.
  const std::int64_t stated = std::min(decoder->frames(), kMaxFrames);
  out.samples.clear();
  // Capping the stated length keeps a false header from reserving unlimited memory; a length
  // stated too short only means the vector grows later.
  out.samples.reserve(static_cast<std::size_t>(stated) * static_cast<std::size_t>(channels));
  constexpr int kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) *
                           static_cast<std::size_t>(channels));
  std::int64_t frames = 0;
  while (true) {
    const int got = decoder->Read(chunk.data(), kChunkFrames);
    if (got < 0) {
      error = "the Ogg Vorbis data is damaged (" + decoder->error() + ")";
      return false;
    }
    if (got == 0) break;
    frames += got;
    // Checked before the chunk is appended, so `out` never holds more than the limit.
    if (frames > kMaxFrames) {
      error = "the sound is longer than 15 minutes";
      return false;
    }
    // Read() counts frames, not floats: 1000 stereo frames append 2000 values, and the rest of the
    // chunk is left over from earlier reads.
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * channels);
  }
  out.channels = channels;
  out.frequency = decoder->frequency();
  return true;
}

}  // namespace engine::audio_detail
