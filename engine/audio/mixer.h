#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/gain_ramp.h"
#include "engine/audio/master_limiter.h"
#include "engine/audio/spsc_queue.h"

namespace engine {

class AudioStream;
class Mixer;

// A named output bus of a mixer. Voices route to one; its level is the product of its own
// attenuation and its parents'.
class AudioMixerGroup {
 public:
  AudioMixerGroup() = default;
  AudioMixerGroup(const Mixer* mixer, int index) : mixer_(mixer), index_(index) {}

  const std::string& name() const;
  // Names from the root down, '/'-separated: "Master/SFX".
  const std::string& path() const;
  const Mixer* mixer() const { return mixer_; }
  int index() const { return index_; }
  explicit operator bool() const { return mixer_ != nullptr && index_ >= 0; }
  friend bool operator==(const AudioMixerGroup& a, const AudioMixerGroup& b) {
    return a.mixer_ == b.mixer_ && a.index_ == b.index_;
  }

 private:
  const Mixer* mixer_ = nullptr;
  int index_ = -1;
};

// The software mixer: named groups with attenuation in decibels reachable through exposed
// parameter names, and the voices of AudioSource. Output is interleaved stereo float at
// kSampleRate through a peak limiter at full scale (so the clamp after it never bites).
//
// Threads: everything but Render belongs to the game thread. Render belongs to whoever drives
// the mix (see Drive); it applies the game thread's commands from a lock-free ring, reads
// clips the game thread keeps alive, and answers through atomics only, so it never blocks,
// allocates or frees.
class Mixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 512;
  static constexpr int kMaxOneShots = 256;
  static constexpr int kMaxGroups = 32;
  // Level changes of voices and groups glide linearly over this many frames (about 5 ms)
  // instead of jumping, which would click.
  static constexpr int kRampFrames = 256;
  static constexpr float kMinDecibels = -80.f;  // silence
  static constexpr float kMaxDecibels = 20.f;

  // Who calls Render. Manual: the owner, on the game thread (tests). Clock: the game thread,
  // on demand, so the mix keeps pace with Time::unscaledTime() when there is no sound card.
  // Device: the sound card's callback thread.
  enum class Drive { Manual, Clock, Device };

  Mixer();  // with the root group "Master"
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Adds a group under `parent`, or returns the existing one of that name and parent. A null
  // group (logged) when the parent is unknown, the name is empty or holds '/', or the mixer
  // has kMaxGroups groups.
  AudioMixerGroup AddGroup(std::string name, std::string_view parent = "Master");
  // Makes the group's attenuation reachable as `parameter`. False (logged) when the group is
  // unknown or the name is taken by another group.
  bool ExposeParameter(std::string parameter, std::string_view group);
  // Groups and parameters from a JSON resource (see ApplyLayout). False when it cannot be
  // read; entries that do not fit are logged and skipped.
  bool LoadLayout(std::string_view resourcePath);
  // {"groups": [{"name": "Music", "parent": "Master", "parameter": "musicVol",
  //              "volume": 0}, ...]}; "parent" defaults to "Master", "volume" (dB) to 0.
  bool ApplyLayout(const nlohmann::json& layout, std::string_view source);

  AudioMixerGroup master() const { return AudioMixerGroup(this, 0); }
  // The first group of that name in definition order.
  AudioMixerGroup FindGroup(std::string_view name) const;
  // Groups whose path holds `subPath` as a run of whole segments ("SFX" matches
  // "Master/SFX" and "Master/SFX/UI", not "Master/SFXBus"), in definition order.
  std::vector<AudioMixerGroup> FindMatchingGroups(std::string_view subPath) const;
  const std::string& GroupName(int index) const;
  const std::string& GroupPath(int index) const;

  // Attenuation through an exposed parameter, clamped to [kMinDecibels, kMaxDecibels].
  // False (logged) for an unknown parameter or a non-finite value.
  bool SetFloat(std::string_view parameter, float decibels);
  // False when the parameter is unknown; `decibels` is left alone then.
  bool GetFloat(std::string_view parameter, float& decibels) const;
  static float DecibelsToGain(float decibels);

  // Mixes `frames` frames into `out` (interleaved stereo), or only advances the mix when
  // `out` is null. Applies pending commands first; frames <= 0 applies them only.
  void Render(float* out, int frames);

  void SetDrive(Drive drive);
  Drive drive() const { return drive_; }

  // Keeps a stream of the streamed `clip` open with its first frames decoded, so that the
  // next voice given the clip starts on them at once (a track that follows another, without
  // a gap); that start prepares the next one. Nothing for a clip that is not streamed, or
  // under the clock drive, which nobody hears.
  void PrepareStream(const AudioClipPtr& clip);

  // Game thread: brings the clock-driven mix up to the present, frees clips the audio side
  // no longer reads and retires finished one-shots. Voices call it before answering.
  void Pump();

 private:
  friend class AudioSource;

  struct Command {
    enum class Op : std::uint8_t {
      Bind,
      Unbind,
      SetClip,
      SetParams,
      Play,
      Stop,
      Pause,
      Resume,
      Seek,
      Shot
    };
    Op op = Op::Bind;
    bool loop = false;
    bool mute = false;
    std::int32_t voice = -1;
    std::int32_t shot = -1;
    std::int32_t group = 0;
    std::uint32_t gen = 0;
    float volume = 1.f;
    float pitch = 1.f;
    double position = 0.0;
    const AudioClip* clip = nullptr;
    AudioStream* stream = nullptr;  // SetClip of a streamed clip
    std::uint64_t seq = 0;
  };

  using Glide = audio_detail::Glide;
  using Ramp = audio_detail::GainRamp<kRampFrames>;

  struct VoiceRender {  // audio side only
    const AudioClip* clip = nullptr;
    AudioStream* stream = nullptr;
    std::int64_t streamBase = 0;  // the stream's frame that shows clip frame 0 on this lap
    double position = 0.0;
    float volume = 1.f;
    float pitch = 1.f;
    int group = 0;
    int shots = 0;
    std::uint32_t gen = 0;
    bool loop = false;
    bool mute = false;
    bool bound = false;
    bool playing = false;
    bool paused = false;
    Ramp gain;
    Glide chunkGain;  // over the chunk being mixed
  };
  struct ShotRender {  // audio side only
    const AudioClip* clip = nullptr;
    double position = 0.0;
    float scale = 1.f;
    int voice = -1;
    std::uint32_t gen = 0;
    bool active = false;
  };
  struct VoicePublished {
    std::atomic<std::uint64_t> positionBits{0};
    std::atomic<std::uint32_t> endedGen{0};
  };
  struct ShotBook {  // game side
    AudioClipPtr clip;
    int voice = -1;
    std::uint32_t gen = 0;
    bool counted = false;
  };
  struct GroupInfo {
    std::string name;
    std::string path;
    int parent = -1;
    float decibels = 0.f;
  };

  // Game side, for AudioSource.
  int BindVoice();  // -1 when every slot is taken
  void UnbindVoice(int voice, AudioClipPtr clip);
  void Submit(Command command);
  void RetireClip(AudioClipPtr clip);  // freed once the audio side has passed the last command
  // A stream of `clip` for one voice, decoded by the stream worker; null (logged) when the
  // file cannot be opened. Retired like clips.
  std::shared_ptr<AudioStream> OpenStream(const AudioClip& clip);
  void RetireStream(std::shared_ptr<AudioStream> stream);
  // Opened for the worker; `now` decodes the first block on this thread before returning.
  std::shared_ptr<AudioStream> NewStream(const AudioClip& clip, bool now);
  std::uint32_t NextGen() { return ++genCounter_; }
  bool StartShot(int voice, AudioClipPtr clip, float scale);
  void ForgetShots(int voice);  // they still finish on the audio side
  int CountedShots(int voice) const { return voiceShots_[voice]; }
  std::uint64_t submittedSeq() const { return submitted_; }
  std::uint64_t processedSeq() const { return processed_.load(std::memory_order_acquire); }
  double PublishedPosition(int voice) const;
  std::uint32_t EndedGen(int voice) const {
    return published_[voice].endedGen.load(std::memory_order_acquire);
  }

  bool ExposeParameterOf(std::string parameter, int group);
  void CatchUpClock();
  void UpdateGroupTargets();

  // Audio side.
  void ApplyCommands();
  void Apply(const Command& c);
  void MixChunk(int frames, bool produce);
  void EndShot(int shot);
  void EndShotsOf(int voice);
  void PublishPosition(int voice, double position);
  static void Rebase(VoiceRender& v);
  bool Audible(const VoiceRender& v) const { return v.playing || v.shots > 0; }

  // Shared between the sides.
  SpscQueue<Command, 4096> commands_;
  std::atomic<std::uint64_t> processed_{0};
  std::array<VoicePublished, kMaxVoices> published_{};
  std::array<std::atomic<std::uint32_t>, kMaxOneShots> shotDone_{};
  std::array<std::atomic<float>, kMaxGroups> groupTarget_{};

  // Audio side.
  std::array<VoiceRender, kMaxVoices> voices_{};
  std::array<ShotRender, kMaxOneShots> shotsRender_{};
  std::array<Ramp, kMaxGroups> groupGain_{};
  std::array<Glide, kMaxGroups> groupChunk_{};
  static constexpr int kChunkFrames = 256;
  std::array<float, kChunkFrames * kChannels> chunk_{};
  audio_detail::MasterLimiter limiter_{kSampleRate};

  // Game side.
  std::vector<GroupInfo> groups_;
  std::map<std::string, int, std::less<>> parameters_;
  std::vector<int> freeVoices_;
  std::array<int, kMaxVoices> voiceShots_{};
  std::array<ShotBook, kMaxOneShots> shotBooks_{};
  std::vector<int> freeShots_;
  std::vector<int> liveShots_;
  std::vector<std::pair<std::uint64_t, AudioClipPtr>> retired_;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<AudioStream>>> retiredStreams_;
  struct PreparedStream {
    AudioClipPtr clip;
    std::shared_ptr<AudioStream> stream;
  };
  std::vector<PreparedStream> prepared_;
  std::uint64_t submitted_ = 0;
  std::uint32_t genCounter_ = 0;
  Drive drive_ = Drive::Manual;
  double clockLast_ = 0.0;
  double clockCarry_ = 0.0;
  bool warnedVoices_ = false;
  bool warnedShots_ = false;
};

}  // namespace engine
