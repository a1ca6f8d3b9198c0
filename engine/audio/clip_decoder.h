#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine::audio_detail {

// Samples of a sound file as float, interleaved, at most two channels.
struct DecodedSound {
  std::vector<float> samples;
  int channels = 0;
  int frequency = 0;
};

// Both return false with `error` set for unreadable or malformed files.
bool DecodeWav(const std::filesystem::path& file, DecodedSound& out, std::string& error);
bool DecodeOgg(const std::filesystem::path& file, DecodedSound& out, std::string& error);

}  // namespace engine::audio_detail
