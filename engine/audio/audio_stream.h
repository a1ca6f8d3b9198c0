#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sample_rate_converter.h"
#include "engine/audio/sound_decoder.h"

namespace engine {

// One voice's playback of a streamed clip: a ring of decoded frames that a worker thread
// (StreamWorker) keeps filled a little ahead of the voice, decoding and converting to the
// mixer's rate as it goes.
//
// Frames are numbered on an endless line: frame v holds the clip's frame v mod length(), so
// the ring runs on over the clip's end into its start (a loop plays without a seam), and a
// reader that jumps (play, seek) moves forward on the line to the next frame that shows the
// clip position it wants. The reader (the mixer's audio side) never blocks: frames that are
// not decoded yet are silence to it. Neither side allocates once the stream is open.
class AudioStream {
 public:
  static constexpr std::int64_t kRingFrames = std::int64_t{1} << 16;  // 1.4 s
  // Decoded ahead of a reader that is not heard yet, when the stream is primed, so that a
  // voice that becomes audible starts on decoded frames.
  static constexpr std::int64_t kPrimeFrames = 16384;

  // Opens the clip's file for one voice. Null (logged) when the file no longer opens.
  static std::shared_ptr<AudioStream> Open(const AudioClip& clip);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  int channels() const { return channels_; }
  std::int64_t length() const { return length_; }
  // Whether frames are decoded ahead while the reader only keeps time. A mix that nobody can
  // hear (the clock-driven one) leaves it off and decodes nothing.
  void setPrimed(bool primed) { primed_.store(primed, std::memory_order_relaxed); }

  // ---- reader (audio side) ----
  // The first frame on the line at or after the reader's place that shows clip frame `frame`.
  std::int64_t NextFrameShowing(std::int64_t frame) const;
  // Frames [released(), decodedEnd()) can be read.
  std::int64_t decodedEnd() const { return written_.load(std::memory_order_acquire); }
  std::int64_t released() const { return read_.load(std::memory_order_relaxed); }
  const float* At(std::int64_t frame) const {
    return ring_.data() + static_cast<std::size_t>(frame & (kRingFrames - 1)) * channels_;
  }
  // The reader needs no frame below `frame` any more (never moves back). `heard` says
  // whether the reader plays the frames it reads, or only keeps time.
  void Release(std::int64_t frame, bool heard);
  void NoteUnderrun() { underruns_.fetch_add(1, std::memory_order_relaxed); }
  // Frames the reader wanted that were not decoded yet.
  std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

  // ---- worker (or whoever opened the stream, before handing it to the worker) ----
  // Decodes up to one block ahead of the reader; false when there was nothing to do.
  bool Fill();
  // Decoded as far as the reader needs for now (or faulted): for tests, with Manual drive.
  bool settled() const;

 private:
  AudioStream(const AudioClip& clip, std::unique_ptr<audio_detail::SoundDecoder> decoder);
  void JumpTo(std::int64_t frame);
  // Source frames for the converter: the file's frames, lap after lap, silence where it
  // cannot be decoded. False only when nothing can come (cannot happen: silence can).
  void Refill();
  void Fault(const std::string& what);
  std::int64_t AheadLimit() const;

  const int channels_;
  const std::int64_t length_;        // clip frames at the mixer's rate
  const std::int64_t sourceFrames_;  // one lap of the file, at its own rate
  const double ratio_;               // mixer rate / file rate
  const std::string name_;
  std::unique_ptr<audio_detail::SoundDecoder> decoder_;
  std::unique_ptr<SampleRateConverter> converter_;  // null at the mixer's rate

  // Shared: the reader's place and the end of the decoded frames.
  alignas(64) std::atomic<std::int64_t> read_{0};
  alignas(64) std::atomic<std::int64_t> written_{0};
  std::atomic<bool> heard_{false};
  std::atomic<bool> primed_{false};
  std::atomic<bool> faulted_{false};
  std::atomic<std::uint64_t> underruns_{0};
  std::vector<float> ring_;

  // Worker only.
  static constexpr int kSourceBlock = 4096;
  std::vector<float> source_;  // kSourceBlock frames
  int sourceUsed_ = 0;
  int sourceCount_ = 0;
  std::int64_t sourceAt_ = 0;  // next frame of the file within the lap
};

}  // namespace engine
