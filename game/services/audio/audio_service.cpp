/*
 * Plays music and effects by clip key from a table that RegisterAudios fills, on voices attached
 * to one persistent scene object. OnInit must run first: it reads the mute switches and creates
 * that object, the music voice and the first effect voice. A play call checks the switch, then the
 * key, then the voice, and answers false at the first that fails. The group calls choose a key and
 * pass it to PlayEffect. Voices are held through references that are tested before use, because
 * the scene object owns them and may be destroyed.
 */
#include "game/services/audio/audio_service.h"

#include "engine/audio/audio_device.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/service_locator.h"
#include "game/services/persistence/persistence.h"

void AudioService::OnInit() {
  Dbg::Log(this, "Initialization of Audio Service", LogColor::WHITE);
  auto& persistence = ServiceLocator::GetService<Persistence>();
  // The stored switches only make the play calls refuse; the voices are not muted here.
  isMusicMuted = persistence.Get(PERSISTENCY__MUSIC_MUTED, false);
  isEffectsMuted = persistence.Get(PERSISTENCY__EFFECTS_MUTED, false);
  engine::GameObject* player = engine::Scene::Active().CreateObject("Audio Player");
  engine::GameObject::KeepAcrossScenes(player);
  // Must be set before createEffectAudioSource below, which attaches its voice to this object and
  // gives up without it.
  audioPlayerGO_ = player;
  musicAudioSource_ = player->AddComponent<engine::AudioSource>();
  // On the buses the settings switch, so the music and effect toggles reach these voices.
  musicAudioSource_->setOutputAudioMixerGroup(
      engine::AudioDevice::MainMixer().FindGroup(kMusicBus));
  effectAudioSources_.clear();
  createEffectAudioSource();
}

void AudioService::RegisterAudios(const std::vector<std::string>& audioList,
                                  const AudioGroups* audioGroupDictionary) {
  // Decoded side by side: a game's worth of effects is most of the start-up.
  std::vector<engine::AudioClipPtr> clips = engine::AudioClip::LoadAll(audioList);
  // The loop pairs clips[i] with audioList[i], so both lists must keep the same order and length.
  for (std::size_t i = 0; i < audioList.size(); ++i) {
    const std::string& key = audioList[i];
    // Clips add up over several calls, so a key from an earlier call counts as a duplicate too. A
    // key whose file failed to load was never stored and may be registered again.
    if (audioClips_.contains(key)) {
      Dbg::LogError(this, "Audio clip registered twice: " + key);
      continue;
    }
    if (engine::AudioClipPtr clip = std::move(clips[i])) {
      audioClips_.emplace(key, std::move(clip));
    } else {
      Dbg::Log(this, "Audio file can not found: " + key, LogColor::RED);
    }
  }
  // Unlike the clips, the groups do not add up: a later call without a map clears them.
  audioGroups_ = audioGroupDictionary ? *audioGroupDictionary : AudioGroups{};
}

void AudioService::LogMissingClip(std::string_view key) const {
  Dbg::Log(this, "Audio Clips does not contain a clip with the key : " + std::string(key),
           LogColor::YELLOW);
}

bool AudioService::PlayMusic(std::string_view i_clipKey, float i_volume) {
  if (isMusicMuted) {
    Dbg::Log(this, "Music is muted but you are still trying to play it", LogColor::YELLOW);
    return false;
  }
  auto it = audioClips_.find(i_clipKey);
  if (it == audioClips_.end()) {
    LogMissingClip(i_clipKey);
    return false;
  }
  engine::AudioSource* music = musicAudioSource_.get();
  if (!music) {
    Dbg::LogError(this, "The music voice is gone with the \"Audio Player\" object");
    return false;
  }
  // The single music voice takes the new clip in place of the old one, so two tracks never overlap
  // here.
  music->setClip(it->second);
  music->setVolume(i_volume);
  music->setLoop(true);
  music->Play();
  return true;
}

// Also answers true when the voice no longer exists, as do the pause, resume and mute calls.
bool AudioService::StopMusic() {
  if (auto* music = musicAudioSource_.get()) music->Stop();
  return true;
}

bool AudioService::PauseMusic() {
  if (auto* music = musicAudioSource_.get()) music->Pause();
  return true;
}

bool AudioService::UnPauseMusic() {
  if (auto* music = musicAudioSource_.get()) music->UnPause();
  return true;
}

bool AudioService::MuteMusic(bool i_isMuted) {
  isMusicMuted = i_isMuted;
  ServiceLocator::GetService<Persistence>().Set(PERSISTENCY__MUSIC_MUTED, i_isMuted, true);
  // Muting leaves the clip and its playback alone: no Stop or Pause is called, so switching back
  // on needs no new PlayMusic.
  if (auto* music = musicAudioSource_.get()) music->setMute(i_isMuted);
  return true;
}

bool AudioService::PlayEffect(std::string_view i_clipKey, float i_volume, float i_pitch) {
  if (isEffectsMuted) {
    Dbg::Log(this, "Effects are muted but you are still trying to play it", LogColor::YELLOW);
    return false;
  }
  auto it = audioClips_.find(i_clipKey);
  if (it == audioClips_.end()) {
    LogMissingClip(i_clipKey);
    return false;
  }
  // The voice returned is either idle or already at this pitch, so setting the pitch below does
  // not bend an effect that is still sounding.
  engine::AudioSource* voice = getEffectAudioSource(i_pitch);
  if (!voice) {
    Dbg::LogError(this, "The effect voices are gone with the \"Audio Player\" object");
    return false;
  }
  voice->setPitch(i_pitch);
  // A one-shot takes its own volume and leaves the voice's clip alone, so effects of equal pitch
  // can overlap on one voice.
  voice->PlayOneShot(it->second, i_volume);
  return true;
}

// The pointer leads into audioGroups_ and lasts only until RegisterAudios replaces the groups; the
// callers use it at once and do not keep it.
const std::vector<std::string>* AudioService::PlayableGroup(std::string_view i_groupKey) {
  if (isEffectsMuted) {
    Dbg::Log(this,
             "Effects are muted but you are still trying to play one with from the group : " +
                 std::string(i_groupKey),
             LogColor::YELLOW);
    return nullptr;
  }
  auto it = audioGroups_.find(i_groupKey);
  if (it == audioGroups_.end()) {
    Dbg::Log(this,
             "Audio Groups does not contain a group with the key : " + std::string(i_groupKey),
             LogColor::YELLOW);
    return nullptr;
  }
  return &it->second;
}

bool AudioService::PlayRandomEffectFromGroup(std::string_view i_groupKey, float i_volume,
                                             float i_pitch) {
  const auto* group = PlayableGroup(i_groupKey);
  if (!group) return false;
  // An empty group must be turned away before the draw, since a range from 0 to 0 holds no valid
  // index.
  if (group->empty()) {
    Dbg::LogError(this, "Audio group " + std::string(i_groupKey) + " holds no clips");
    return false;
  }
  const int index = engine::Random::Global().Range(0, static_cast<int>(group->size()));
  PlayEffect((*group)[static_cast<std::size_t>(index)], i_volume, i_pitch);
  return true;
}

bool AudioService::PlayEffectFromGroup(std::string_view i_groupKey, int i_clipIndex, float i_volume,
                                       float i_pitch) {
  const auto* group = PlayableGroup(i_groupKey);
  if (!group) return false;
  // A group of four accepts 0 to 3. The negative test has to come before the cast to size_t, which
  // would turn -1 into a huge index.
  if (i_clipIndex < 0 || i_clipIndex >= static_cast<int>(group->size())) {
    Dbg::LogError(this, "Audio group " + std::string(i_groupKey) + " has no clip at index " +
                            std::to_string(i_clipIndex));
    return false;
  }
  PlayEffect((*group)[static_cast<std::size_t>(i_clipIndex)], i_volume, i_pitch);
  return true;
}

bool AudioService::MuteEffects(bool i_isMuted) {
  isEffectsMuted = i_isMuted;
  ServiceLocator::GetService<Persistence>().Set(PERSISTENCY__EFFECTS_MUTED, i_isMuted, true);
  // Each voice in the pool is switched, including those still sounding, so running effects fall
  // silent at once.
  for (const auto& ref : effectAudioSources_) {
    if (auto* voice = ref.get()) voice->setMute(i_isMuted);
  }
  return true;
}

engine::AudioSource* AudioService::getEffectAudioSource(float i_pitch) {
  // Compared as the voice will hold it, so an out-of-range pitch still finds its voice.
  const float pitch = engine::AudioSource::SanitizePitch(i_pitch);
  for (const auto& ref : effectAudioSources_) {
    engine::AudioSource* voice = ref.get();
    if (voice && (!voice->isPlaying() || voice->pitch() == pitch)) return voice;
  }
  return createEffectAudioSource();
}

engine::AudioSource* AudioService::createEffectAudioSource() {
  engine::GameObject* player = audioPlayerGO_.get();
  // PlayEffect reports this null as the loss of the player object.
  if (!player) return nullptr;
  auto* voice = player->AddComponent<engine::AudioSource>();
  voice->setOutputAudioMixerGroup(engine::AudioDevice::MainMixer().FindGroup(kEffectsBus));
  // The list keeps a reference, not ownership: the voice belongs to the game object.
  effectAudioSources_.emplace_back(voice);
  return voice;
}
