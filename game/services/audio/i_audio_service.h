#pragma once
#include <string_view>

#include "game/services/core/i_service.h"

// Music on one looping voice and effects on a pool of voices, with persistent mute switches.
// Every operation but the two getters answers true when it did what was asked.
class IAudioService : public IService {
 public:
  virtual bool PlayMusic(std::string_view i_clipKey, float i_volume) = 0;
  virtual bool StopMusic() = 0;
  virtual bool PauseMusic() = 0;
  virtual bool UnPauseMusic() = 0;
  virtual bool MuteMusic(bool i_isMuted) = 0;
  virtual bool IsMusicMuted() const = 0;
  virtual bool PlayEffect(std::string_view i_clipKey, float i_volume, float i_pitch) = 0;
  virtual bool PlayRandomEffectFromGroup(std::string_view i_groupKey, float i_volume,
                                         float i_pitch) = 0;
  virtual bool PlayEffectFromGroup(std::string_view i_groupKey, int i_clipIndex, float i_volume,
                                   float i_pitch) = 0;
  virtual bool MuteEffects(bool i_isMuted) = 0;
  virtual bool IsEffectsMuted() const = 0;
};
