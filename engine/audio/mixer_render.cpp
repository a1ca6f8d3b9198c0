// The audio side of the mixer: runs on the device's callback thread (or on the game thread
// when the mix is driven by the clock or by hand). Nothing here may lock, allocate, free or
// log.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/audio_stream.h"
#include "engine/audio/mixer.h"

namespace engine {
namespace {
// Adds `frames` frames of `clip` from `pos` into interleaved stereo `out`, stepping `step`
// clip frames per output frame (linear interpolation), at the product of the two glides and
// `scale`. False when a non-looping clip has run out; every sample up to its end was added.
bool MixClip(const AudioClip& clip, double& pos, double step, bool loop,
             const audio_detail::Glide& voice, const audio_detail::Glide& group, float scale,
             float* out, int frames) {
  const std::int64_t n = clip.samples();
  if (n == 0) return false;
  const double end = static_cast<double>(n);
  const float* d = clip.data();
  const bool stereo = clip.channels() == 2;
  for (int k = 0; k < frames; ++k) {
    if (pos >= end) {
      if (!loop) return false;
      pos = std::fmod(pos, end);
    }
    const auto i = static_cast<std::int64_t>(pos);
    std::int64_t j = i + 1;
    if (j >= n) j = loop ? 0 : i;
    const auto f = static_cast<float>(pos - static_cast<double>(i));
    const float g = voice.At(k) * group.At(k) * scale;
    if (stereo) {
      const float l = d[2 * i] + (d[2 * j] - d[2 * i]) * f;
      const float r = d[2 * i + 1] + (d[2 * j + 1] - d[2 * i + 1]) * f;
      out[2 * k] += g * l;
      out[2 * k + 1] += g * r;
    } else {
      const float s = d[i] + (d[j] - d[i]) * f;
      out[2 * k] += g * s;
      out[2 * k + 1] += g * s;
    }
    pos += step;
  }
  if (pos >= end) {
    if (!loop) return false;
    pos = std::fmod(pos, end);
  }
  return true;
}

// The same clock without producing samples: for silent voices and for the clock-driven mix
// that nobody hears.
bool AdvanceClip(const AudioClip& clip, double& pos, double step, bool loop, int frames) {
  const std::int64_t n = clip.samples();
  if (n == 0) return false;
  const double end = static_cast<double>(n);
  pos += step * frames;
  if (pos >= end) {
    if (!loop) return false;
    pos = std::fmod(pos, end);
  }
  return true;
}

// MixClip for a streamed clip: the same frames, read from the stream's ring. `base` is the
// stream's frame that shows clip frame 0 on the current lap. Frames not decoded yet play as
// silence (and are counted); time goes on regardless.
bool MixStream(AudioStream& stream, double& pos, std::int64_t& base, double step, bool loop,
               const audio_detail::Glide& voice, const audio_detail::Glide& group, float* out,
               int frames) {
  const std::int64_t n = stream.length();
  if (n == 0) return false;
  const double end = static_cast<double>(n);
  const std::int64_t decoded = stream.decodedEnd();
  const bool stereo = stream.channels() == 2;
  bool going = true;
  for (int k = 0; k < frames; ++k) {
    if (pos >= end) {
      if (!loop) {
        going = false;
        break;
      }
      pos = std::fmod(pos, end);
      base += n;
    }
    const auto i = static_cast<std::int64_t>(pos);
    const auto f = static_cast<float>(pos - static_cast<double>(i));
    const std::int64_t vi = base + i;
    // The next frame only when between two (on a loop's last frame, the next lap's first).
    std::int64_t vj = vi + 1;
    if (f == 0.f || (i + 1 >= n && !loop)) vj = vi;
    if (vj >= decoded || vi < stream.released()) {
      stream.NoteUnderrun();
      pos += step;
      continue;
    }
    const float* a = stream.At(vi);
    const float* b = stream.At(vj);
    const float g = voice.At(k) * group.At(k);
    if (stereo) {
      out[2 * k] += g * (a[0] + (b[0] - a[0]) * f);
      out[2 * k + 1] += g * (a[1] + (b[1] - a[1]) * f);
    } else {
      const float s = a[0] + (b[0] - a[0]) * f;
      out[2 * k] += g * s;
      out[2 * k + 1] += g * s;
    }
    pos += step;
  }
  if (going && pos >= end) {
    if (loop) {
      pos = std::fmod(pos, end);
      base += n;
    } else {
      going = false;
    }
  }
  stream.Release(base + static_cast<std::int64_t>(std::min(pos, end)), true);
  return going;
}

// AdvanceClip for a streamed clip: keeps the stream's reader in step.
bool AdvanceStream(AudioStream& stream, double& pos, std::int64_t& base, double step, bool loop,
                   int frames) {
  const std::int64_t n = stream.length();
  if (n == 0) return false;
  const double end = static_cast<double>(n);
  pos += step * frames;
  bool going = true;
  if (pos >= end) {
    if (loop) {
      const double laps = std::floor(pos / end);
      pos -= laps * end;
      base += static_cast<std::int64_t>(laps) * n;
    } else {
      going = false;
    }
  }
  stream.Release(base + static_cast<std::int64_t>(std::min(pos, end)), false);
  return going;
}

double StepOf(const AudioClip& clip, float pitch) {
  return static_cast<double>(pitch) * clip.frequency() / Mixer::kSampleRate;
}
}  // namespace

void Mixer::Render(float* out, int frames) {
  ApplyCommands();
  int done = 0;
  while (done < frames) {
    const int n = std::min(kChunkFrames, frames - done);
    MixChunk(n, out != nullptr);
    if (out) {
      limiter_.Process(chunk_.data(), n);
      float* dst = out + static_cast<std::ptrdiff_t>(done) * kChannels;
      for (int i = 0; i < n * kChannels; ++i) dst[i] = std::clamp(chunk_[i], -1.f, 1.f);
    }
    done += n;
  }
}

void Mixer::ApplyCommands() {
  // Bounded, so a producer that never pauses cannot hold the callback forever.
  constexpr int kMaxPerRender = 8192;
  Command c;
  std::uint64_t last = 0;
  for (int i = 0; i < kMaxPerRender && commands_.TryPop(c); ++i) {
    Apply(c);
    last = c.seq;
  }
  if (last != 0) processed_.store(last, std::memory_order_release);
}

void Mixer::Apply(const Command& c) {
  if (c.voice < 0 || c.voice >= kMaxVoices) return;
  VoiceRender& v = voices_[c.voice];
  using Op = Command::Op;
  switch (c.op) {
    case Op::Bind:
      EndShotsOf(c.voice);
      v = VoiceRender{};
      v.bound = true;
      PublishPosition(c.voice, 0.0);
      break;
    case Op::Unbind:
      EndShotsOf(c.voice);
      v = VoiceRender{};
      PublishPosition(c.voice, 0.0);
      break;
    case Op::SetClip:
      v.clip = c.clip;
      v.stream = c.stream;
      v.streamBase = 0;
      v.playing = false;
      v.position = 0.0;
      PublishPosition(c.voice, 0.0);
      break;
    case Op::SetParams: {
      v.volume = c.volume;
      v.pitch = c.pitch;
      v.loop = c.loop;
      v.mute = c.mute;
      v.group = (c.group >= 0 && c.group < kMaxGroups) ? c.group : 0;
      const float target = v.mute ? 0.f : v.volume;
      if (Audible(v)) {
        v.gain.Retarget(target);
      } else {
        v.gain.Snap(target);
      }
      break;
    }
    case Op::Play: {
      if (!Audible(v)) v.gain.Snap(v.mute ? 0.f : v.volume);
      v.gen = c.gen;
      v.paused = false;
      v.playing = v.clip != nullptr;
      v.position =
          v.clip ? std::clamp(c.position, 0.0, static_cast<double>(v.clip->samples())) : 0.0;
      Rebase(v);
      PublishPosition(c.voice, v.position);
      if (!v.playing) published_[c.voice].endedGen.store(c.gen, std::memory_order_release);
      break;
    }
    case Op::Stop:
      v.playing = false;
      v.paused = false;
      v.position = 0.0;
      EndShotsOf(c.voice);
      PublishPosition(c.voice, 0.0);
      break;
    case Op::Pause:
      v.paused = true;
      break;
    case Op::Resume:
      v.paused = false;
      break;
    case Op::Seek:
      if (v.clip) {
        const double end = static_cast<double>(v.clip->samples());
        double p = std::max(c.position, 0.0);
        if (p >= end) p = (v.loop && end > 0.0) ? std::fmod(p, end) : end;
        v.position = p;
        Rebase(v);
        PublishPosition(c.voice, p);
      }
      break;
    case Op::Shot: {
      if (c.shot < 0 || c.shot >= kMaxOneShots) return;
      if (!Audible(v)) v.gain.Snap(v.mute ? 0.f : v.volume);
      ShotRender& s = shotsRender_[c.shot];
      s = ShotRender{c.clip, 0.0, c.volume, c.voice, c.gen, true};
      ++v.shots;
      if (!c.clip || !v.bound) EndShot(c.shot);
      break;
    }
  }
}

void Mixer::MixChunk(int frames, bool produce) {
  for (int g = 0; g < kMaxGroups; ++g) {
    groupGain_[g].Retarget(groupTarget_[g].load(std::memory_order_relaxed));
    groupChunk_[g] = groupGain_[g].Take(frames);
  }
  std::fill_n(chunk_.begin(), frames * kChannels, 0.f);

  for (int i = 0; i < kMaxVoices; ++i) {
    VoiceRender& v = voices_[i];
    if (!v.bound || v.paused || !Audible(v)) continue;
    v.chunkGain = v.gain.Take(frames);
    if (!v.playing) continue;
    const double step = StepOf(*v.clip, v.pitch);
    const Glide& group = groupChunk_[v.group];
    const bool heard = produce && !v.chunkGain.Silent() && !group.Silent();
    bool going = false;
    if (v.stream) {
      going = heard ? MixStream(*v.stream, v.position, v.streamBase, step, v.loop, v.chunkGain,
                                group, chunk_.data(), frames)
                    : AdvanceStream(*v.stream, v.position, v.streamBase, step, v.loop, frames);
    } else if (heard && !v.clip->streamed()) {
      going = MixClip(*v.clip, v.position, step, v.loop, v.chunkGain, group, 1.f, chunk_.data(),
                      frames);
    } else {
      // A streamed clip without its stream (the file failed to open) keeps time in silence.
      going = AdvanceClip(*v.clip, v.position, step, v.loop, frames);
    }
    if (!going) {
      v.playing = false;
      v.position = 0.0;
      published_[i].endedGen.store(v.gen, std::memory_order_release);
    }
    PublishPosition(i, v.position);
  }

  for (int s = 0; s < kMaxOneShots; ++s) {
    ShotRender& shot = shotsRender_[s];
    if (!shot.active) continue;
    const VoiceRender& v = voices_[shot.voice];
    if (v.paused) continue;
    if (shot.clip->streamed()) {  // refused by AudioSource; never read its missing samples
      EndShot(s);
      continue;
    }
    const double step = StepOf(*shot.clip, v.pitch);
    const Glide& group = groupChunk_[v.group];
    const bool heard = produce && shot.scale != 0.f && !v.chunkGain.Silent() && !group.Silent();
    const bool going = heard ? MixClip(*shot.clip, shot.position, step, false, v.chunkGain, group,
                                       shot.scale, chunk_.data(), frames)
                             : AdvanceClip(*shot.clip, shot.position, step, false, frames);
    if (!going) EndShot(s);
  }
}

void Mixer::EndShot(int shot) {
  ShotRender& s = shotsRender_[shot];
  if (!s.active) return;
  s.active = false;
  if (s.voice >= 0 && voices_[s.voice].shots > 0) --voices_[s.voice].shots;
  shotDone_[shot].store(s.gen, std::memory_order_release);
}

void Mixer::EndShotsOf(int voice) {
  if (voices_[voice].shots == 0) return;
  for (int s = 0; s < kMaxOneShots; ++s) {
    if (shotsRender_[s].active && shotsRender_[s].voice == voice) EndShot(s);
  }
}

// A voice's stream follows a jump of its play position (play, seek): it moves on to the
// next stream frame that shows the new position, never back.
void Mixer::Rebase(VoiceRender& v) {
  if (!v.stream) return;
  const auto at = static_cast<std::int64_t>(v.position);
  const std::int64_t frame =
      v.stream->NextFrameShowing(at % std::max<std::int64_t>(v.stream->length(), 1));
  v.streamBase = frame - at;
  v.stream->Release(frame, false);
}

void Mixer::PublishPosition(int voice, double position) {
  published_[voice].positionBits.store(std::bit_cast<std::uint64_t>(position),
                                       std::memory_order_relaxed);
}

}  // namespace engine
