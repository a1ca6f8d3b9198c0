#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace engine {

// A voice: one clip with volume, pitch, loop and mute, routed to a mixer group, plus any
// number of overlapping one-shots. Works as a component and as a plain object; in both cases
// it must not outlive its mixer (the main mixer lives for the whole run).
//
// Every call takes effect at once from the game's point of view (isPlaying() is true right
// after Play()); the mix hears it at its next block.
class AudioSource : public Component {
 public:
  static constexpr float kMaxPitch = 4.f;
  // The pitch setPitch keeps for a requested one: clamped to [0, kMaxPitch], 1 for NaN.
  static float SanitizePitch(float pitch);

  AudioSource();  // a voice of AudioDevice::MainMixer()
  explicit AudioSource(Mixer& mixer);
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // Another clip stops the voice and rewinds it.
  void setClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void setPitch(float pitch);  // playback speed, clamped to [0, kMaxPitch]
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Silences the voice; its clip keeps playing on.
  bool mute() const { return mute_; }
  void setMute(bool mute);
  AudioMixerGroup outputAudioMixerGroup() const { return group_; }
  // A null group routes to "Master"; a group of another mixer is refused (logged).
  void setOutputAudioMixerGroup(AudioMixerGroup group);
  // When set, the voice plays its clip each time it is enabled as a component.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from the beginning (or from a time set while stopped); resumes a pause.
  void Play();
  // Holds the clip and the one-shots where they are; isPlaying() is false meanwhile.
  void Pause();
  void UnPause();
  // Ends the clip and the one-shots and rewinds.
  void Stop();
  // Plays `clip` once over whatever the voice plays, at volume() * volumeScale, with the
  // voice's pitch, mute and group. Ignored for a null clip; refused (logged) for a streamed
  // one, which plays only as a voice's own clip.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);

  // True while the clip or a one-shot sounds (muted counts) and the voice is not paused.
  bool isPlaying() const;
  // Position in the clip, seconds / frames.
  float time() const;
  void setTime(float seconds);
  std::int64_t timeSamples() const;

  Mixer& mixer() const { return *mixer_; }

  void OnEnable() override;
  void OnDisable() override;
  const char* typeName() const override { return "AudioSource"; }

 private:
  void SendParams();
  bool MainPlaying() const;
  double PositionFrames() const;

  Mixer* mixer_;
  int voice_;
  AudioClipPtr clip_;
  std::shared_ptr<AudioStream> stream_;  // while clip_ is streamed
  AudioMixerGroup group_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool started_ = false;  // Play() was called for the current clip and not stopped since
  bool paused_ = false;
  std::uint32_t gen_ = 0;
  double startFrames_ = 0.0;       // where the next Play() starts
  std::uint64_t positionSeq_ = 0;  // last command that moved the play position
  double positionAtSeq_ = 0.0;
};

// Registers "AudioSource" for templates: "clip" (resource path), "volume", "pitch", "loop",
// "mute", "playOnAwake", "output" (group of the main mixer, matched by FindMatchingGroups).
void RegisterAudioComponents();

}  // namespace engine
