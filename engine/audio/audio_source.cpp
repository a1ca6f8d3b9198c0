/*
 * Holds the game's side of a voice: settings and playback state live in fields here, and changes
 * reach the mixer as commands for the voice index bound at construction. Queries combine these
 * fields with what the mixer reports back. A generation number tells which Play() has ended, and a
 * sequence number tells whether the last start or seek has been processed yet. With a negative
 * voice index no command is sent, though settings such as volume are still stored.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {

AudioSource::AudioSource() : AudioSource(AudioDevice::MainMixer()) {}

AudioSource::AudioSource(Mixer& mixer) : mixer_(&mixer), voice_(mixer.BindVoice()) {}

// SetClip handed the mixer raw pointers to the clip and stream, so ownership passes to the mixer
// instead of ending here, where the mix might still be using them.
AudioSource::~AudioSource() {
  mixer_->UnbindVoice(voice_, std::move(clip_));
  mixer_->RetireStream(std::move(stream_));
}

// Sends all the settings together, so one command carries the complete state whichever setter was
// called. A null group is sent as index 0.
void AudioSource::SendParams() {
  if (voice_ < 0) return;
  Mixer::Command c;
  c.op = Mixer::Command::Op::SetParams;
  c.voice = voice_;
  c.volume = volume_;
  c.pitch = pitch_;
  c.loop = loop_;
  c.mute = mute_;
  c.group = group_ ? group_.index() : 0;
  mixer_->Submit(c);
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  // Keeps the old clip alive past the SetClip command below: the mixer holds only a raw pointer to
  // it, so it is retired after the replacement has been submitted. The old stream is treated the
  // same way.
  AudioClipPtr old = std::move(clip_);
  clip_ = std::move(clip);
  started_ = false;
  startFrames_ = 0.0;
  if (voice_ < 0) return;
  std::shared_ptr<AudioStream> oldStream = std::move(stream_);
  if (clip_ && clip_->streamed()) stream_ = mixer_->OpenStream(*clip_);
  Mixer::Command c;
  c.op = Mixer::Command::Op::SetClip;
  c.voice = voice_;
  c.clip = clip_.get();
  c.stream = stream_.get();
  mixer_->Submit(c);
  mixer_->RetireClip(std::move(old));
  mixer_->RetireStream(std::move(oldStream));
}

void AudioSource::setVolume(float volume) {
  // The finite check has to come first: std::clamp would let NaN through, and NaN never equals
  // volume_, so it would be stored and sent. Infinity gives 0 here, not 1.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  if (volume == volume_) return;
  volume_ = volume;
  SendParams();
}

float AudioSource::SanitizePitch(float pitch) {
  // Only NaN needs a case of its own; infinities clamp normally, to 4 or 0.
  if (std::isnan(pitch)) return 1.f;
  return std::clamp(pitch, 0.f, kMaxPitch);
}

void AudioSource::setPitch(float pitch) {
  pitch = SanitizePitch(pitch);
  if (pitch == pitch_) return;
  pitch_ = pitch;
  SendParams();
}

void AudioSource::setLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  SendParams();
}

void AudioSource::setMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  SendParams();
}

void AudioSource::setOutputAudioMixerGroup(AudioMixerGroup group) {
  if (group && group.mixer() != mixer_) {
    Log::Error("AudioSource: group \"" + group.path() + "\" belongs to another mixer");
    return;
  }
  if (group == group_) return;
  group_ = group;
  SendParams();
}

void AudioSource::Play() {
  if (voice_ < 0) return;
  // A fresh generation keeps an end reported for an earlier Play() from being taken for the end of
  // this one.
  gen_ = mixer_->NextGen();
  started_ = clip_ != nullptr;
  paused_ = false;
  Mixer::Command c;
  c.op = Mixer::Command::Op::Play;
  c.voice = voice_;
  c.gen = gen_;
  c.position = startFrames_;
  mixer_->Submit(c);
  // Until the mixer has processed this command its published position belongs to the earlier
  // playback, so PositionFrames() answers with the start frame instead.
  positionSeq_ = mixer_->submittedSeq();
  positionAtSeq_ = startFrames_;
  // A start position serves one Play() only. With a 48 kHz clip, setTime(2) while stopped stores
  // 96000; the next Play() starts there and the one after it at 0.
  startFrames_ = 0.0;
}

void AudioSource::Pause() {
  if (voice_ < 0 || paused_) return;
  paused_ = true;
  Mixer::Command c;
  c.op = Mixer::Command::Op::Pause;
  c.voice = voice_;
  mixer_->Submit(c);
}

void AudioSource::UnPause() {
  if (voice_ < 0 || !paused_) return;
  paused_ = false;
  Mixer::Command c;
  c.op = Mixer::Command::Op::Resume;
  c.voice = voice_;
  mixer_->Submit(c);
}

void AudioSource::Stop() {
  if (voice_ < 0) return;
  started_ = false;
  paused_ = false;
  startFrames_ = 0.0;
  // isPlaying() counts one-shots as well, and clearing started_ covers only the clip.
  mixer_->ForgetShots(voice_);
  Mixer::Command c;
  c.op = Mixer::Command::Op::Stop;
  c.voice = voice_;
  mixer_->Submit(c);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || voice_ < 0) return;
  if (clip->streamed()) {
    Log::Error("AudioSource: the streamed clip \"" + clip->name() +
               "\" cannot play as a one-shot; set it as the voice's clip");
    return;
  }
  // There is no upper limit, so a scale above 1 is passed on; negative and non-finite scales
  // become 0.
  volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
  mixer_->StartShot(voice_, std::move(clip), volumeScale);
}

// If Play() was given generation 7, an ended generation of 6 still means playing, and 7 means the
// clip has run out.
bool AudioSource::MainPlaying() const {
  return started_ && mixer_->EndedGen(voice_) != gen_;
}

bool AudioSource::isPlaying() const {
  if (voice_ < 0) return false;
  mixer_->Pump();
  if (paused_) return false;
  return MainPlaying() || mixer_->CountedShots(voice_) > 0;
}

// While the clip is not playing this is the frame the next Play() starts from, hence 0 after a
// clip has run to its end.
double AudioSource::PositionFrames() const {
  if (voice_ < 0 || !clip_) return 0.0;
  mixer_->Pump();
  if (!MainPlaying()) return startFrames_;
  if (mixer_->processedSeq() < positionSeq_) return positionAtSeq_;
  return mixer_->PublishedPosition(voice_);
}

float AudioSource::time() const {
  return clip_ ? static_cast<float>(PositionFrames() / clip_->frequency()) : 0.f;
}

std::int64_t AudioSource::timeSamples() const {
  return static_cast<std::int64_t>(PositionFrames());
}

// Seconds are limited to the clip before conversion: 5 on a 3 second clip at 48 kHz gives frame
// 144000. A playing clip, paused or not, gets a Seek; otherwise the frame waits for the next
// Play().
void AudioSource::setTime(float seconds) {
  if (!clip_ || voice_ < 0) return;
  const double frames = std::clamp(std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0, 0.0,
                                   static_cast<double>(clip_->length())) *
                        clip_->frequency();
  mixer_->Pump();
  if (!MainPlaying()) {
    startFrames_ = frames;
    return;
  }
  Mixer::Command c;
  c.op = Mixer::Command::Op::Seek;
  c.voice = voice_;
  c.position = frames;
  mixer_->Submit(c);
  positionSeq_ = mixer_->submittedSeq();
  positionAtSeq_ = frames;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// A voice of a disabled or deactivated object falls silent, as the object has left the scene.
void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
