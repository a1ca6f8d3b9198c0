/*
 * Converts interleaved float audio from one fixed rate to another through a libsamplerate state
 * owned by the object. The constructor either creates that state or leaves it null, and Process,
 * Step and Restart each check for null first. Process works through its input in blocks and
 * appends to a growing vector, Step makes a single call into the caller's storage, and Convert
 * runs one Process call on a temporary object. The state carries filter history, so calls must
 * follow the order of the sound, with Restart between unrelated ones.
 */
#include "engine/audio/sample_rate_converter.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// The medium sinc keeps 90 % of the band and puts images below -97 dB at a third of the
// best converter's cost: clips convert at load, where time matters.
constexpr int kConverter = SRC_SINC_MEDIUM_QUALITY;
constexpr std::int64_t kBlockFrames = 8192;

// The header holds the state as `void`, which keeps libsamplerate out of its includes; this
// restores the type.
SRC_STATE* AsState(void* p) {
  return static_cast<SRC_STATE*>(p);
}
}  // namespace

void SampleRateConverter::StateDeleter::operator()(void* state) const {
  src_delete(AsState(state));
}

// The ratio is computed before the range check below, so `max` keeps a zero `fromRate` from
// dividing by zero. 22050 to 44100 gives 2.0.
SampleRateConverter::SampleRateConverter(int channels, int fromRate, int toRate)
    : channels_(channels), ratio_(static_cast<double>(toRate) / std::max(fromRate, 1)) {
  if (channels < 1 || channels > 8 || fromRate < kMinRate || fromRate > kMaxRate ||
      toRate < kMinRate || toRate > kMaxRate) {
    Log::Error("SampleRateConverter: cannot convert " + std::to_string(channels) +
               " channels from " + std::to_string(fromRate) + " Hz to " + std::to_string(toRate) +
               " Hz");
    return;
  }
  int error = 0;
  state_.reset(src_new(kConverter, channels, &error));
  if (!state_) Log::Error(std::string("SampleRateConverter: ") + src_strerror(error));
}

SampleRateConverter::~SampleRateConverter() = default;

bool SampleRateConverter::Process(const float* in, std::int64_t frames, bool last,
                                  std::vector<float>& out) {
  if (!state_) return false;
  // Room for one block's output plus 64 spare frames: ratio 2 in stereo gives (16384 + 64) * 2 =
  // 32896 floats.
  std::vector<float> block(static_cast<std::size_t>(
      (std::ceil(static_cast<double>(kBlockFrames) * ratio_) + 64) * channels_));
  std::int64_t done = 0;
  while (true) {
    const std::int64_t take = std::min(kBlockFrames, frames - done);
    // Only the block that reaches the end may announce it, or the filter would flush in mid-sound.
    // If each block is read whole, 20000 frames go in as 8192, 8192 and 3616.
    const bool finalBlock = last && done + take >= frames;
    SRC_DATA data{};
    data.data_in = in ? in + done * channels_ : nullptr;
    data.input_frames = static_cast<long>(take);
    data.data_out = block.data();
    data.output_frames = static_cast<long>(block.size() / static_cast<std::size_t>(channels_));
    data.end_of_input = finalBlock ? 1 : 0;
    data.src_ratio = ratio_;
    if (const int error = src_process(AsState(state_.get()), &data); error != 0) {
      Log::Error(std::string("SampleRateConverter: ") + src_strerror(error));
      return false;
    }
    out.insert(out.end(), block.begin(), block.begin() + data.output_frames_gen * channels_);
    // Advances by what was read, not by what was offered, so leftover input is offered again on
    // the next pass.
    done += data.input_frames_used;
    // The tail comes out over several calls once the input is used up.
    if (done >= frames && (!finalBlock || data.output_frames_gen == 0)) break;
    if (data.input_frames_used == 0 && data.output_frames_gen == 0 && !finalBlock) break;
  }
  // After an end of input the state must be reset before it can take a new sound.
  if (last) src_reset(AsState(state_.get()));
  return true;
}

long SampleRateConverter::Step(const float* in, long frames, float* out, long capacity,
                               long& used) {
  used = 0;
  if (!state_) return -1;
  SRC_DATA data{};
  data.data_in = in;
  data.input_frames = frames;
  data.data_out = out;
  data.output_frames = capacity;
  // The end is not announced here, so the last few frames stay in the filter until more input
  // pushes them out.
  data.end_of_input = 0;
  data.src_ratio = ratio_;
  if (const int error = src_process(AsState(state_.get()), &data); error != 0) {
    Log::Error(std::string("SampleRateConverter: ") + src_strerror(error));
    return -1;
  }
  used = data.input_frames_used;
  return data.output_frames_gen;
}

void SampleRateConverter::Restart() {
  if (state_) src_reset(AsState(state_.get()));
}

std::vector<float> SampleRateConverter::Convert(const std::vector<float>& interleaved, int channels,
                                                int fromRate, int toRate) {
  SampleRateConverter converter(channels, fromRate, toRate);
  std::vector<float> out;
  if (!converter.ok() || channels <= 0) return out;
  // Integer division drops an incomplete last frame: 7 stereo samples count as 3 frames.
  const auto frames = static_cast<std::int64_t>(interleaved.size()) / channels;
  // 1001 frames from 44100 to 48000 Hz come to 1089.52, so 1090. The resize below trims to that
  // count or pads with silence.
  const auto want =
      static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * toRate / fromRate));
  out.reserve(static_cast<std::size_t>(want + 64) * static_cast<std::size_t>(channels));
  if (!converter.Process(interleaved.data(), frames, true, out)) return {};
  // The converter's own count may differ from the exact ratio by a frame or two.
  out.resize(static_cast<std::size_t>(want) * static_cast<std::size_t>(channels), 0.f);
  return out;
}

}  // namespace engine
