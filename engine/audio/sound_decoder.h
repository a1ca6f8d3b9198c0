#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::audio_detail {

// A sound file read front to back, in pieces: what the clip loader decodes whole and a
// streamed voice decodes as it plays. Samples come out as float, interleaved, at most two
// channels (further ones are dropped), at the file's own rate.
//
// Decoders for other formats (or another platform's decoder) plug in behind this interface;
// OpenSoundDecoder picks one by the file's extension.
class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The length the file states, in frames. Damaged data may end sooner.
  std::int64_t frames() const { return frames_; }

  // Up to `frames` frames into `out` (room for frames * channels() floats). 0 at the end of
  // the data, -1 when the data cannot be decoded further (error() says why). Damage that the
  // format can step over (a lost page) is skipped silently.
  virtual int Read(float* out, int frames) = 0;
  // Back to `frame` (0 is the start). False, with error() set, when the file cannot seek.
  virtual bool Seek(std::int64_t frame) = 0;

  const std::string& error() const { return error_; }

 protected:
  int channels_ = 0;
  int frequency_ = 0;
  std::int64_t frames_ = 0;
  std::string error_;
};

// ".ogg" (Ogg Vorbis) or ".wav". Null, with `error` set, for another extension or a file
// that is missing, unreadable or not of its format.
std::unique_ptr<SoundDecoder> OpenSoundDecoder(const std::filesystem::path& file,
                                               std::string& error);

}  // namespace engine::audio_detail
