#pragma once
#include <filesystem>

#include "synth.h"

namespace sfx {

// 16-bit PCM with triangular dither; mono when both channels are identical. False when the
// file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Stereo& sound);

}  // namespace sfx
