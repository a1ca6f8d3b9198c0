#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/sound_decoder.h"

namespace engine::audio_detail {

// Ogg Vorbis through the reference decoder (libvorbisfile): it frees everything it took on
// every path, damaged or truncated data included.
std::unique_ptr<SoundDecoder> OpenVorbisDecoder(const std::filesystem::path& file,
                                                std::string& error);

}  // namespace engine::audio_detail
