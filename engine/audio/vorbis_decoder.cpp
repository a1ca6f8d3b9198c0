/*
 * Decodes Ogg Vorbis to interleaved float through libvorbisfile, reading the file with stdio
 * callbacks. OpenVorbisDecoder hands out a decoder only once Open has succeeded and set the
 * channel count, rate and length; Read and Seek depend on that. Failures become text through
 * Describe and go to the caller's string while opening, and to `error_` afterwards.
 */
#include "engine/audio/vorbis_decoder.h"

#include <algorithm>
#include <cstdio>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine::audio_detail {
namespace {

std::string Describe(long code) {
  switch (code) {
    case OV_EREAD:
      return "the file cannot be read";
    case OV_ENOTVORBIS:
      return "not Ogg Vorbis data";
    case OV_EVERSION:
      return "an unsupported Vorbis version";
    case OV_EBADHEADER:
      return "a damaged Vorbis header";
    case OV_EFAULT:
      return "a fault inside the decoder";
    case OV_EBADLINK:
      return "a damaged stream link";
    case OV_ENOSEEK:
      return "the file cannot seek";
    case OV_EINVAL:
      return "a damaged stream";
    default:
      return "decoder error " + std::to_string(code);
  }
}

class VorbisDecoder final : public SoundDecoder {
 public:
  ~VorbisDecoder() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(const std::filesystem::path& path, std::string& error) {
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) {
      error = "not a readable Ogg Vorbis file (it cannot be opened)";
      return false;
    }
    // On success the decoder owns the file and closes it in ov_clear; on failure we do.
    if (const int code = ov_open_callbacks(f, &file_, nullptr, 0, Callbacks()); code < 0) {
      std::fclose(f);
      error = "not a readable Ogg Vorbis file (" + Describe(code) + ")";
      return false;
    }
    // Set before the checks that follow, so a stream refused there is still cleared, and its file
    // closed, by the destructor.
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
      error = "the Ogg Vorbis stream has no channels";
      return false;
    }
    // A six-channel stream is reported as two, and Read then copies only its first two channels.
    channels_ = std::min(info->channels, 2);
    frequency_ = static_cast<int>(info->rate);
    // The total is a negative code when the length can't be known, as in an unseekable file; that
    // is stored as 0.
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    frames_ = total > 0 ? total : 0;
    return true;
  }

  int Read(float* out, int frames) override {
    int done = 0;
    // The library may return fewer frames than asked for, so this repeats until the request is
    // full: 1000 frames may arrive as 576 and then 424.
    while (done < frames) {
      float** pcm = nullptr;
      int link = 0;
      // `pcm` points at the decoder's own buffers, one array per channel, which the next call may
      // overwrite; the samples are interleaved into `out` before then.
      const long got = ov_read_float(&file_, &pcm, frames - done, &link);
      if (got == OV_HOLE) continue;  // a lost or damaged page: the decoder resyncs after it
      if (got < 0) {
        error_ = Describe(got);
        // Frames decoded before the error are handed over first; -1 is returned only when there
        // are none.
        return done > 0 ? done : -1;
      }
      if (got == 0) break;
      // A chained file can change its channel count from link to link, so the count is looked up
      // for the link just read, while the output keeps `channels_`.
      const vorbis_info* info = ov_info(&file_, link);
      const int have = info ? info->channels : 1;
      for (long i = 0; i < got; ++i) {
        for (int c = 0; c < channels_; ++c) {
          // A mono link in a stereo stream plays on both sides.
          out[(done + i) * channels_ + c] = pcm[std::min(c, have - 1)][i];
        }
      }
      done += static_cast<int>(got);
    }
    return done;
  }

  bool Seek(std::int64_t frame) override {
    // A position outside the stream is refused with an error, where the WAV decoder would clamp
    // it.
    if (const int code = ov_pcm_seek(&file_, frame); code < 0) {
      error_ = Describe(code);
      return false;
    }
    return true;
  }

 private:
  // The `void*` source in each callback is the FILE that Open passed to ov_open_callbacks.
  static ov_callbacks Callbacks() {
    ov_callbacks c{};
    c.read_func = [](void* ptr, size_t size, size_t count, void* source) {
      return std::fread(ptr, size, count, static_cast<std::FILE*>(source));
    };
    c.seek_func = [](void* source, ogg_int64_t offset, int whence) {
      return std::fseek(static_cast<std::FILE*>(source), static_cast<long>(offset), whence);
    };
    c.close_func = [](void* source) { return std::fclose(static_cast<std::FILE*>(source)); };
    c.tell_func = [](void* source) { return std::ftell(static_cast<std::FILE*>(source)); };
    return c;
  }

  OggVorbis_File file_{};
  bool open_ = false;
};

}  // namespace

std::unique_ptr<SoundDecoder> OpenVorbisDecoder(const std::filesystem::path& file,
                                                std::string& error) {
  auto decoder = std::make_unique<VorbisDecoder>();
  if (!decoder->Open(file, error)) return nullptr;
  return decoder;
}

}  // namespace engine::audio_detail
