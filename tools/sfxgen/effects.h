#pragma once
#include "synth.h"

namespace sfx {

// The game's sound effects, one function each.
Stereo ButtonClick(int rate);
Stereo Coin(int rate, int variant);  // 1..4: the same family at rising pitches and figures
Stereo GiftAppear(int rate);
Stereo GiftUnlock(int rate);
Stereo NewHighScore(int rate);
Stereo PowerUp(int rate);
Stereo Explosion(int rate);
Stereo RopeShot(int rate);
Stereo RopeAnchor(int rate);
Stereo RopeRelease(int rate);
Stereo ClonePop(int rate);
Stereo BattleStart(int rate);
Stereo LevelLose(int rate);

}  // namespace sfx
