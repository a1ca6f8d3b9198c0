/*
 * Saves a Stereo as an uncompressed WAV file. All samples are dithered and rounded into a 16-bit
 * buffer first, so the data size is known when the header is written and the file goes out in one
 * pass.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace sfx {
namespace {
void U32(std::ofstream& o, std::uint32_t v) {
  // Copies the bytes as they lie in memory; WAV is little-endian, so the host must be too.
  o.write(reinterpret_cast<const char*>(&v), 4);
}
void U16(std::ofstream& o, std::uint16_t v) {
  o.write(reinterpret_cast<const char*>(&v), 2);
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const Stereo& sound) {
  const bool mono = sound.left == sound.right;
  const int channels = mono ? 1 : 2;
  Noise dither(99);
  std::vector<std::int16_t> pcm;
  pcm.reserve(sound.frames() * channels);
  auto quantize = [&](float s) {
    // Two uniform values summed give triangular noise within one 16-bit step either way.
    const float d = (dither.White() + dither.White()) * 0.5f / 32768.f;
    return static_cast<std::int16_t>(std::lround(std::clamp(s + d, -1.f, 1.f) * 32767.f));
  };
  for (std::size_t i = 0; i < sound.frames(); ++i) {
    if (mono) {
      pcm.push_back(quantize(sound.left[i]));
    } else {
      pcm.push_back(quantize(sound.left[i]));
      pcm.push_back(quantize(sound.right[i]));
    }
  }
  std::ofstream o(file, std::ios::binary);
  if (!o) return false;
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  o.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header, then
  // the samples.
  U32(o, 36 + bytes);
  o.write("WAVEfmt ", 8);
  U32(o, 16);
  U16(o, 1);
  U16(o, static_cast<std::uint16_t>(channels));
  U32(o, static_cast<std::uint32_t>(sound.rate));
  U32(o, static_cast<std::uint32_t>(sound.rate * channels * 2));
  U16(o, static_cast<std::uint16_t>(channels * 2));
  U16(o, 16);
  o.write("data", 4);
  U32(o, bytes);
  o.write(reinterpret_cast<const char*>(pcm.data()), bytes);
  return static_cast<bool>(o);
}

}  // namespace sfx
