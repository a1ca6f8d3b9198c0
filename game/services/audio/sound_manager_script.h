#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "game/services/audio/sfx_name.h"
#include "game/services/util/vl_random.h"

// The scene component that plays the game's sound: background tracks in shuffled order with
// fades on `bgAudioSource`, the ten effects of SFXName on voices of its own, and the two
// settings toggles that switch the mixer's "sfxVol" / "musicVol" and store the choice under
// "sfxVolume" / "musicVolume" (1 on, 0 off).
class SoundManagerScript : public engine::Component {
 public:
  static constexpr int kEffectCount = static_cast<int>(SFXName::TotalAudioClips);
  static constexpr const char* kSfxParameter = "sfxVol";
  static constexpr const char* kMusicParameter = "musicVol";
  static constexpr const char* kSfxKey = "sfxVolume";
  static constexpr const char* kMusicKey = "musicVolume";

  // Every enabled manager's PlayBGMusic, raised together.
  class PlayBGEvent {
   public:
    void Add(const engine::Callback<void(bool)>& listener);
    void Remove(const engine::Callback<void(bool)>& listener);
    void Invoke(bool shouldPlay) const;
    std::size_t count() const { return listeners_.size(); }

   private:
    std::vector<engine::Callback<void(bool)>> listeners_;
  };

  SoundManagerScript();

  // Editor-set. A null mixer means the main mixer.
  engine::Mixer* audioMixer = nullptr;
  engine::AudioSource* bgAudioSource = nullptr;
  std::vector<engine::AudioClipPtr> bgMusicFiles;
  float fadeDuration = 4.f;

  std::array<std::string, kEffectCount> _audioFileNames;
  // The effect voices of the manager that last started, by SFXName value.
  static std::array<engine::Ref<engine::AudioSource>, kEffectCount> _audioSourcesArray;
  static PlayBGEvent PlayBG;

  float sfxVolume = 1.f;
  float musicVolume = 1.f;
  engine::AudioClipPtr currentClip;
  std::unique_ptr<VLRandom> randomBGIndex;
  bool shouldPlayBG = false;

  // Plays the effect's clip once on its voice; nothing before a manager's first frame, for a
  // missing effect file, or (logged) for a value that names no effect.
  static void playEffect(SFXName sfx);
  void PlayBGMusic(bool shouldPlay);
  void ToggleSFX();
  void ToggleMusic();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  const char* typeName() const override { return "SoundManagerScript"; }

  engine::Mixer& mixer() const;

 private:
  void SwitchBGMusic();
  void Toggle(const char* parameter, const char* key);
  void ApplyStoredLevel(const char* parameter, const char* key, float& level);
  void FadeTo(float volume, float seconds, bool pauseWhenDone);
  // bgAudioSource while it lives: the field is a plain pointer, but the voice may be destroyed
  // before this manager.
  engine::AudioSource* bg();

  engine::Tween fade_;
  const engine::AudioSource* bgSeen_ = nullptr;
  engine::Ref<engine::AudioSource> bgRef_;
};
