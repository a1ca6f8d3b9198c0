#include "game/services/audio/sound_manager_script.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/list_snapshots.h"
#include "engine/storage/device_store.h"
#include "game/services/core/dbg.h"

std::array<engine::Ref<engine::AudioSource>, SoundManagerScript::kEffectCount>
    SoundManagerScript::_audioSourcesArray;
SoundManagerScript::PlayBGEvent SoundManagerScript::PlayBG;

void SoundManagerScript::PlayBGEvent::Add(const engine::Callback<void(bool)>& listener) {
  listeners_.push_back(listener);
}

void SoundManagerScript::PlayBGEvent::Remove(const engine::Callback<void(bool)>& listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

void SoundManagerScript::PlayBGEvent::Invoke(bool shouldPlay) const {
  static engine::ListSnapshots<engine::Callback<void(bool)>> passes;
  const auto listeners = passes.Take(listeners_);  // a listener may add or remove others
  for (const auto& listener : listeners.items()) listener(shouldPlay);
}

SoundManagerScript::SoundManagerScript()
    : _audioFileNames{"ButtonClick",
                      "coin 1",
                      "coin 2",
                      "coin 3",
                      "coin 4",
                      "earn coins watch video_new_character_gift appear button",
                      "extra coins gift unlock",
                      "NewHighScore",
                      "powerUp",
                      "Explosion5"} {}

engine::Mixer& SoundManagerScript::mixer() const {
  return audioMixer ? *audioMixer : engine::AudioDevice::MainMixer();
}

void SoundManagerScript::playEffect(SFXName sfx) {
  const int index = static_cast<int>(sfx);
  if (index < 0 || index >= kEffectCount) {
    Dbg::LogError(DbgCaller("SoundManagerScript"), "No sound effect " + std::to_string(index));
    return;
  }
  if (engine::AudioSource* voice = _audioSourcesArray[static_cast<std::size_t>(index)].get()) {
    voice->PlayOneShot(voice->clip());
  }
}

void SoundManagerScript::OnEnable() {
  PlayBG.Add(engine::Callback<void(bool)>(this, &SoundManagerScript::PlayBGMusic));
  currentClip = bgMusicFiles.empty() ? nullptr : bgMusicFiles.front();
  randomBGIndex = std::make_unique<VLRandom>(0, static_cast<std::int32_t>(bgMusicFiles.size()));
  SwitchBGMusic();
  PlayBG.Invoke(true);
}

void SoundManagerScript::OnDisable() {
  PlayBG.Remove(engine::Callback<void(bool)>(this, &SoundManagerScript::PlayBGMusic));
}

// PlayBG is class-wide: a destroyed manager must never be left in it.
void SoundManagerScript::OnDestroy() {
  PlayBG.Remove(engine::Callback<void(bool)>(this, &SoundManagerScript::PlayBGMusic));
}

void SoundManagerScript::Start() {
  engine::GameObject::KeepAcrossScenes(&gameObject());
  const auto sfxGroups = mixer().FindMatchingGroups("SFX");
  if (sfxGroups.empty())
    Dbg::LogError(this, "The mixer has no group \"SFX\"; effects go to Master");
  for (int i = 0; i < kEffectCount; ++i) {
    auto* voice = gameObject().AddComponent<engine::AudioSource>(mixer());
    if (!sfxGroups.empty()) voice->setOutputAudioMixerGroup(sfxGroups.front());
    // A missing file is logged by the loader and leaves the voice without a clip.
    voice->setClip(
        engine::AudioClip::Load("Audio/" + _audioFileNames[static_cast<std::size_t>(i)]));
    _audioSourcesArray[static_cast<std::size_t>(i)] = voice;
  }
  ApplyStoredLevel(kSfxParameter, kSfxKey, sfxVolume);
  ApplyStoredLevel(kMusicParameter, kMusicKey, musicVolume);
  // Each track's opening decoded ahead: the next one follows the last without a gap.
  if (engine::AudioSource* voice = bg()) {
    for (const engine::AudioClipPtr& track : bgMusicFiles) voice->mixer().PrepareStream(track);
  }
}

// Each switch comes back as the toggles left it: 1 on (0 dB), 0 off (-80 dB). A first start
// has no value yet; it is on, and the value is written so the settings buttons show the same.
// Anything else under the key (another type, another number) is reset to on, with a line.
void SoundManagerScript::ApplyStoredLevel(const char* parameter, const char* key, float& level) {
  using Type = engine::DeviceStore::ValueType;
  const Type stored = engine::DeviceStore::TypeOf(key);
  const int value = engine::DeviceStore::GetInt(key, 1);
  if (stored != Type::None && (stored != Type::Int || (value != 0 && value != 1))) {
    Dbg::LogError(this, std::string("\"") + key + "\" holds no 0 or 1; the sound is on");
  }
  if (stored != Type::Int || (value != 0 && value != 1)) engine::DeviceStore::SetInt(key, 1);
  level = engine::DeviceStore::GetInt(key, 1) != 0 ? 1.f : 0.f;
  mixer().SetFloat(parameter, level > 0.f ? 0.f : engine::Mixer::kMinDecibels);
}

engine::AudioSource* SoundManagerScript::bg() {
  // Only a newly assigned pointer is dereferenced, while it is known to be good.
  if (bgAudioSource != bgSeen_) {
    bgSeen_ = bgAudioSource;
    bgRef_ = bgAudioSource;
  }
  return bgRef_.get();
}

void SoundManagerScript::Update() {
  engine::AudioSource* voice = bg();
  if (shouldPlayBG && voice && !voice->isPlaying()) {
    SwitchBGMusic();
    PlayBGMusic(true);
  }
}

void SoundManagerScript::SwitchBGMusic() {
  engine::AudioSource* voice = bg();
  if (!voice || bgMusicFiles.empty() || !randomBGIndex) return;
  const std::int32_t index = randomBGIndex->GetRandomValue();
  voice->setClip(bgMusicFiles[static_cast<std::size_t>(index)]);
}

void SoundManagerScript::PlayBGMusic(bool shouldPlay) {
  shouldPlayBG = shouldPlay;
  engine::AudioSource* voice = bg();
  if (!voice) return;
  if (shouldPlay) {
    if (voice->isPlaying()) return;
    voice->Play();
    FadeTo(1.f, 0.5f, false);
  } else if (voice->isPlaying()) {
    FadeTo(0.f, fadeDuration, true);
  }
}

void SoundManagerScript::FadeTo(float volume, float seconds, bool pauseWhenDone) {
  // One fade at a time: two would fight over the volume every frame.
  fade_.Kill();
  engine::Ref<engine::AudioSource> voice = bg();
  fade_ = engine::Tween::To([voice] { return voice ? voice->volume() : 0.f; },
                            [voice](float v) {
                              if (voice) voice->setVolume(v);
                            },
                            volume, seconds)
              .SetOwner(*voice);
  if (pauseWhenDone) {
    fade_.OnComplete([voice] {
      if (voice) voice->Pause();
    });
  }
}

void SoundManagerScript::ToggleSFX() {
  Toggle(kSfxParameter, kSfxKey);
}

void SoundManagerScript::ToggleMusic() {
  Toggle(kMusicParameter, kMusicKey);
}

void SoundManagerScript::Toggle(const char* parameter, const char* key) {
  float level = 0.f;
  if (!mixer().GetFloat(parameter, level)) {
    Dbg::LogError(this, std::string("The mixer has no parameter \"") + parameter + "\"");
    return;
  }
  if (level == engine::Mixer::kMinDecibels) {
    mixer().SetFloat(parameter, 0.f);
    engine::DeviceStore::SetInt(key, 1);
  } else {
    mixer().SetFloat(parameter, engine::Mixer::kMinDecibels);
    engine::DeviceStore::SetInt(key, 0);
  }
}
