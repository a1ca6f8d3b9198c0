#pragma once
#include "synth.h"

namespace sfx {

// Background tracks, each a seamless loop of a little over a minute.
Stereo Skyline(int rate);   // A minor, 120 bpm, 64 s: driving pop
Stereo Tailwind(int rate);  // D major, 100 bpm, 67 s: relaxed, electric piano

}  // namespace sfx
