#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/services/audio/i_audio_service.h"

// The framework's audio service: clips registered by resource path, named groups of clip
// keys, one music voice and a growing set of effect voices on the scene object
// "Audio Player" (which survives scene changes), and mute switches kept in the store.
// Needs Persistence registered before it.
class AudioService : public IAudioService {
 public:
  static constexpr const char* PERSISTENCY__MUSIC_MUTED = "music_muted";
  static constexpr const char* PERSISTENCY__EFFECTS_MUTED = "effects_muted";
  using AudioGroups = std::map<std::string, std::vector<std::string>, std::less<>>;
  // Mixer groups of its voices (the main mixer's "Master" when a layout lacks them).
  static constexpr const char* kMusicBus = "MusicBed";
  static constexpr const char* kEffectsBus = "SFX";

  void OnInit() override;
  void OnDestroy() override {}

  // Loads every key of `audioList` as a clip path; missing ones are logged and skipped, and a
  // key given twice is logged and keeps its first clip. The groups replace the current ones
  // (no map: none).
  void RegisterAudios(const std::vector<std::string>& audioList,
                      const AudioGroups* audioGroupDictionary = nullptr);

  bool PlayMusic(std::string_view i_clipKey, float i_volume) override;
  bool StopMusic() override;
  bool PauseMusic() override;
  bool UnPauseMusic() override;
  bool MuteMusic(bool i_isMuted) override;
  bool IsMusicMuted() const override { return isMusicMuted; }
  bool PlayEffect(std::string_view i_clipKey, float i_volume, float i_pitch) override;
  bool PlayRandomEffectFromGroup(std::string_view i_groupKey, float i_volume,
                                 float i_pitch) override;
  // False (logged) also for an index outside the group.
  bool PlayEffectFromGroup(std::string_view i_groupKey, int i_clipIndex, float i_volume,
                           float i_pitch) override;
  bool MuteEffects(bool i_isMuted) override;
  bool IsEffectsMuted() const override { return isEffectsMuted; }

  const std::map<std::string, engine::AudioClipPtr, std::less<>>& audioClips() const {
    return audioClips_;
  }
  const AudioGroups& audioGroups() const { return audioGroups_; }
  engine::AudioSource* musicAudioSource() const { return musicAudioSource_.get(); }
  const std::vector<engine::Ref<engine::AudioSource>>& effectAudioSources() const {
    return effectAudioSources_;
  }
  engine::GameObject* audioPlayerGO() const { return audioPlayerGO_.get(); }

 private:
  engine::AudioSource* getEffectAudioSource(float i_pitch);
  engine::AudioSource* createEffectAudioSource();
  void LogMissingClip(std::string_view key) const;
  // The clip keys of a group for the two group players; null (logged) while effects are
  // muted or when there is no such group.
  const std::vector<std::string>* PlayableGroup(std::string_view i_groupKey);

  std::map<std::string, engine::AudioClipPtr, std::less<>> audioClips_;
  AudioGroups audioGroups_;
  engine::Ref<engine::AudioSource> musicAudioSource_;
  std::vector<engine::Ref<engine::AudioSource>> effectAudioSources_;
  engine::Ref<engine::GameObject> audioPlayerGO_;
  bool isMusicMuted = false;
  bool isEffectsMuted = false;
};
