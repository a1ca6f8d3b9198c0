/*
 * Fills a ring with a streamed clip's frames, converted to the mixer's rate where the file's
 * differs. Two positions on one endless frame line connect the sides: the reader advances read_
 * through Release(), and Fill() decodes from written_ towards a limit ahead of it. When the reader
 * has moved past the decoded frames, Fill() jumps the decoder to the reader's place. Decoding
 * failures become silence and are logged once per stream, so the numbering of frames carries on.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// At most this many frames per Fill, so that one stream cannot hold the worker for long.
constexpr std::int64_t kFillBlock = 4096;
}  // namespace

std::shared_ptr<AudioStream> AudioStream::Open(const AudioClip& clip) {
  std::string error;
  auto decoder = audio_detail::OpenSoundDecoder(clip.file(), error);
  // The ring and the source buffer are sized by the clip's channel count, so a decoder with
  // another count would not fit them.
  if (decoder && decoder->channels() != clip.channels()) {
    error = "the file changed since the clip was loaded";
    decoder = nullptr;
  }
  if (!decoder) {
    Log::Error("AudioStream: cannot play \"" + clip.name() + "\" from " + clip.file().string() +
               ": " + error);
    return nullptr;
  }
  // The constructor is private, which std::make_shared could not call.
  std::shared_ptr<AudioStream> stream(new AudioStream(clip, std::move(decoder)));
  if (stream->converter_ && !stream->converter_->ok()) return nullptr;  // logged
  return stream;
}

AudioStream::AudioStream(const AudioClip& clip, std::unique_ptr<audio_detail::SoundDecoder> decoder)
    : channels_(clip.channels()),
      length_(clip.samples()),
      sourceFrames_(clip.fileFrames()),
      ratio_(static_cast<double>(Mixer::kSampleRate) / clip.fileFrequency()),
      name_(clip.name()),
      decoder_(std::move(decoder)),
      ring_(static_cast<std::size_t>(kRingFrames) * static_cast<std::size_t>(clip.channels())),
      source_(static_cast<std::size_t>(kSourceBlock) * static_cast<std::size_t>(clip.channels())) {
  if (clip.fileFrequency() != Mixer::kSampleRate) {
    converter_ =
        std::make_unique<SampleRateConverter>(channels_, clip.fileFrequency(), Mixer::kSampleRate);
  }
}

AudioStream::~AudioStream() = default;

// Expects `frame` within [0, length_). With a length of 100 and the reader at 250, clip frame 70
// gives 270, while frame 30 gives 230, which lies behind the reader, so the next lap's 330 is
// returned.
std::int64_t AudioStream::NextFrameShowing(std::int64_t frame) const {
  const std::int64_t r = read_.load(std::memory_order_relaxed);
  std::int64_t v = r - r % length_ + frame;
  if (v < r) v += length_;
  return v;
}

void AudioStream::Release(std::int64_t frame, bool heard) {
  // The release store pairs with the acquire load in Fill(): the worker reuses ring slots only
  // after the reader has finished with them.
  if (frame > read_.load(std::memory_order_relaxed)) read_.store(frame, std::memory_order_release);
  heard_.store(heard, std::memory_order_relaxed);
}

bool AudioStream::settled() const {
  const std::int64_t ahead =
      written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
  const std::int64_t limit = AheadLimit();
  return faulted_.load(std::memory_order_acquire) || ahead >= limit;
}

// The whole ring for a heard reader, a shorter lead for a primed one, and 0 otherwise, on which
// Fill() decodes nothing.
std::int64_t AudioStream::AheadLimit() const {
  if (heard_.load(std::memory_order_relaxed)) return kRingFrames;
  return primed_.load(std::memory_order_relaxed) ? kPrimeFrames : 0;
}

void AudioStream::Fault(const std::string& what) {
  if (faulted_.exchange(true)) return;
  Log::Error("AudioStream: \"" + name_ + "\": " + what + "; it plays on with silence there");
}

// Maps a frame on the line to a file frame: with a ratio of 2 and a length of 96000, frame 100001
// shows clip frame 4001, which is file frame 2000. The result is capped at the file's last frame.
void AudioStream::JumpTo(std::int64_t frame) {
  const std::int64_t at = frame % length_;
  const std::int64_t source = std::min<std::int64_t>(
      static_cast<std::int64_t>(std::floor(static_cast<double>(at) / ratio_)),
      std::max<std::int64_t>(sourceFrames_ - 1, 0));
  if (!decoder_->Seek(source)) Fault("cannot seek (" + decoder_->error() + ")");
  sourceAt_ = source;
  // Source frames left from the old place are dropped, as is the converter's state, so that
  // neither is heard at the new one.
  sourceUsed_ = sourceCount_ = 0;
  if (converter_) converter_->Restart();
  written_.store(frame, std::memory_order_release);
}

void AudioStream::Refill() {
  if (sourceAt_ >= sourceFrames_) {
    // The next lap: the file again from its start, through the converter without a break.
    if (!decoder_->Seek(0)) Fault("cannot go back to the start (" + decoder_->error() + ")");
    sourceAt_ = 0;
  }
  // Stops at the lap's end, so that going back to the start happens only on the next call. A file
  // of 10000 frames is requested as 4096, 4096 and 1808 when each read is full.
  const int want =
      static_cast<int>(std::min<std::int64_t>(kSourceBlock, sourceFrames_ - sourceAt_));
  int got = decoder_->Read(source_.data(), want);
  if (got < 0) Fault("damaged data (" + decoder_->error() + ")");
  if (got <= 0) {
    // Data that ends before its stated length, or cannot be decoded: silence to the lap's end,
    // so that the frames keep showing the clip positions they are numbered by.
    got = want;
    std::fill_n(source_.begin(), static_cast<std::size_t>(got) * channels_, 0.f);
  }
  sourceAt_ += got;
  sourceUsed_ = 0;
  sourceCount_ = got;
}

bool AudioStream::Fill() {
  const std::int64_t r = read_.load(std::memory_order_acquire);
  std::int64_t w = written_.load(std::memory_order_relaxed);
  const std::int64_t limit = AheadLimit();
  if (limit == 0) return false;
  // The reader has passed everything decoded, so the frames in between are skipped rather than
  // decoded late.
  if (r > w) {
    JumpTo(r);
    w = r;
  }
  const std::int64_t ahead = w - r;
  if (ahead >= limit) return false;
  // Up to the ring's end at most: one run of slots, no wrap inside a step.
  const std::int64_t want =
      std::min({limit - ahead, kRingFrames - (w & (kRingFrames - 1)), kFillBlock});
  // The ring size is a power of two, so the mask gives the slot. With w at 65000, r at 60000 and a
  // heard reader, 536 slots remain before the ring's end, and this call makes at most that many.
  float* out = ring_.data() + static_cast<std::size_t>(w & (kRingFrames - 1)) * channels_;
  std::int64_t made = 0;
  while (made < want) {
    if (sourceUsed_ == sourceCount_) Refill();
    const float* in = source_.data() + static_cast<std::size_t>(sourceUsed_) * channels_;
    const long available = sourceCount_ - sourceUsed_;
    long used = 0;
    long produced = 0;
    if (!converter_) {
      produced = static_cast<long>(std::min<std::int64_t>(available, want - made));
      std::memcpy(out + made * channels_, in,
                  sizeof(float) * static_cast<std::size_t>(produced) * channels_);
      used = produced;
    } else {
      // One step may take input without giving output, or the reverse, so both counts are tracked.
      // Unused source frames stay for the next pass or the next Fill().
      produced = converter_->Step(in, available, out + made * channels_,
                                  static_cast<long>(want - made), used);
      if (produced < 0) {
        Fault("cannot convert its rate");
        // Silence completes the block and the pending input is discarded, so written_ still
        // advances by the full amount.
        std::fill(out + made * channels_, out + want * channels_, 0.f);
        produced = static_cast<long>(want - made);
        used = available;
      }
    }
    sourceUsed_ += static_cast<int>(used);
    made += produced;
    // Without progress on either side the loop would never end.
    if (used == 0 && produced == 0) break;
  }
  // Stored last, with release order: a reader that sees the new end through decodedEnd() also sees
  // the samples before it.
  written_.store(w + made, std::memory_order_release);
  return made > 0;
}

}  // namespace engine
