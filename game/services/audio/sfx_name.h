#pragma once
#include <cstdint>

// The game's fixed sound effects; the value indexes SoundManagerScript's effect voices.
enum class SFXName : std::int32_t {
  ButtonClick = 0,
  Coin1 = 1,
  Coin2 = 2,
  Coin3 = 3,
  Coin4 = 4,
  GiftAppear = 5,
  GiftUnlock = 6,
  NewHighScore = 7,
  PowerUp = 8,
  Explosion5 = 9,
  TotalAudioClips = 10,  // the count, no effect
};
