/*
 * Supplies the clip paths and groups in the form AudioService::RegisterAudios takes.
 */
#include "game/services/audio/sound_clips.h"

namespace SoundClips {

std::vector<std::string> All() {
  return {kButton,         "Audio/coin 1",     "Audio/coin 2", "Audio/coin 3",
          "Audio/coin 4",  kCoinsShown,        kWin,           kNewBest,
          "Audio/powerUp", "Audio/Explosion5", kRopeShot,      kRopeAnchor,
          kRopeRelease,    kClonePop,          kBattleStart,   kLose};
}

// Groups hold keys, not clips, so each path here must also appear in All. Index 0 is coin 1 and
// index 3 is coin 4.
AudioService::AudioGroups Groups() {
  return {{kRingGroup, {"Audio/coin 1", "Audio/coin 2", "Audio/coin 3", "Audio/coin 4"}}};
}

}  // namespace SoundClips
