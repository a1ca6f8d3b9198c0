#pragma once
#include <string>
#include <vector>

#include "game/services/audio/audio_service.h"

// The effect clips the game plays through AudioService, by resource path, and their groups.
namespace SoundClips {
inline constexpr const char* kButton = "Audio/ButtonClick";
inline constexpr const char* kRopeShot = "Audio/RopeShot";
inline constexpr const char* kRopeAnchor = "Audio/RopeAnchor";
inline constexpr const char* kRopeRelease = "Audio/RopeRelease";
inline constexpr const char* kClonePop = "Audio/ClonePop";
inline constexpr const char* kBattleStart = "Audio/BattleStart";
inline constexpr const char* kWin = "Audio/extra coins gift unlock";
inline constexpr const char* kLose = "Audio/LevelLose";
inline constexpr const char* kNewBest = "Audio/NewHighScore";
inline constexpr const char* kCoinsShown =
    "Audio/earn coins watch video_new_character_gift appear button";
inline constexpr const char* kCoinTick = "Audio/coin 1";
// Four rising figures: a ring's chime climbs with its value and the streak.
inline constexpr const char* kRingGroup = "Rings";

std::vector<std::string> All();
AudioService::AudioGroups Groups();
}  // namespace SoundClips
