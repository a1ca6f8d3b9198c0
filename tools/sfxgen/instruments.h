#pragma once
#include <vector>

#include "synth.h"

namespace sfx {

// Each instrument renders one note as a mono signal: `hz` pitch, `seconds` held (the tail
// rings on past it), `velocity` 0..1.
std::vector<float> Pad(int rate, double hz, double seconds, float velocity);
std::vector<float> Pluck(int rate, double hz, double seconds, float velocity);
std::vector<float> Bass(int rate, double hz, double seconds, float velocity);
std::vector<float> Lead(int rate, double hz, double seconds, float velocity);
std::vector<float> SoftLead(int rate, double hz, double seconds, float velocity);
std::vector<float> Arp(int rate, double hz, double seconds, float velocity);
std::vector<float> ElectricPiano(int rate, double hz, double seconds, float velocity);
std::vector<float> Bell(int rate, double hz, double seconds, float velocity);
std::vector<float> Brass(int rate, double hz, double seconds, float velocity);

// Drums: one hit each; `seed` varies the noise.
std::vector<float> Kick(int rate, float velocity);
std::vector<float> Snare(int rate, float velocity, unsigned seed);
std::vector<float> Clap(int rate, float velocity, unsigned seed);
std::vector<float> HiHat(int rate, float velocity, bool open, unsigned seed);
std::vector<float> Shaker(int rate, float velocity, unsigned seed);
std::vector<float> Crash(int rate, float velocity, unsigned seed);

}  // namespace sfx
