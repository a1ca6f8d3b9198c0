/*
 * Turns one note or drum hit into a mono buffer, sample by sample. Pitched voices size the buffer
 * as the held time plus a fixed tail, then run oscillators or phase counters through an envelope
 * and, in several of them, a filter. Drums have fixed lengths and shape noise or a falling sine.
 * Oscillators, filters and noise sources are created inside each call and carry state from one
 * sample to the next, so samples must be computed in order, while separate calls share nothing.
 */
#include "instruments.h"

#include <algorithm>

namespace sfx {
namespace {
std::vector<float> Buffer(int rate, double seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::ceil(seconds * rate)), 0.f);
}
// A frequency ratio for a pitch offset, 1200 to the octave: 9 gives about 1.0052, so 440 Hz
// becomes about 442.3 Hz; negative values lower the pitch.
double Cents(double c) {
  return std::pow(2.0, c / 1200.0);
}
}  // namespace

std::vector<float> Pad(int rate, double hz, double seconds, float velocity) {
  // Used twice, for the extra buffer length and for the envelope; the two must agree or the fade
  // is cut short or followed by dead samples.
  const double release = 0.8;
  auto out = Buffer(rate, seconds + release);
  Osc a(Osc::Shape::Saw, rate, 0.0), b(Osc::Shape::Saw, rate, 0.33), c(Osc::Shape::Saw, rate, 0.71);
  Osc sub(Osc::Shape::Triangle, rate);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Adsr(t, seconds, 0.35, 0.5, 0.8, release);
    const float s =
        a.Next(hz * Cents(-9)) + b.Next(hz * Cents(9)) + c.Next(hz) + 0.6f * sub.Next(hz * 0.5);
    // The cutoff breathes slowly so held chords do not sound static.
    const double cutoff = 900.0 + 500.0 * std::sin(2.0 * kPi * 0.25 * t) * env;
    out[i] = filter.Process(s, cutoff, 0.8).low * env * velocity * 0.13f;
  }
  return out;
}

std::vector<float> Pluck(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.3);
  Osc saw(Osc::Shape::Saw, rate), sq(Osc::Shape::Square, rate, 0.25);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Adsr(t, seconds, 0.003, 0.25, 0.25, 0.2);
    // Bright at the strike, then settling towards 500 Hz: when Decay is at 0.5 the cutoff is 2500
    // Hz. A held note therefore dulls while its envelope still sustains.
    const double cutoff = 500.0 + 4000.0 * Decay(t, 0.35);
    const float s = 0.6f * saw.Next(hz) + 0.4f * sq.Next(hz * Cents(5), 0.3);
    out[i] = filter.Process(s, cutoff, 1.1).low * env * velocity * 0.3f;
  }
  return out;
}

std::vector<float> Bass(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.08);
  Osc saw(Osc::Shape::Saw, rate), sub(Osc::Shape::Sine, rate);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Adsr(t, seconds, 0.004, 0.15, 0.7, 0.06);
    // Velocity scales the filter sweep as well as the level, so soft notes are duller too: at
    // Decay 0.5 the cutoff is 630 Hz for velocity 1 and 405 Hz for 0.5.
    const double cutoff = 180.0 + 900.0 * Decay(t, 0.25) * velocity;
    const float s = 0.7f * saw.Next(hz) + 0.8f * sub.Next(hz);
    out[i] = filter.Process(s, cutoff, 1.2).low * env * velocity * 0.55f;
  }
  return out;
}

std::vector<float> Lead(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.25);
  Osc sq(Osc::Shape::Square, rate), saw(Osc::Shape::Saw, rate, 0.5);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Adsr(t, seconds, 0.01, 0.2, 0.75, 0.2);
    // Vibrato fades in on held notes only.
    const double depth = std::clamp((t - 0.18) * 3.0, 0.0, 1.0) * 14.0;
    // Depth is in cents: none up to 0.18 s, 7.1 at 0.35 s, the full 14 from about 0.51 s. Both
    // oscillators follow f, so their 4-cent offset holds through the vibrato.
    const double f = hz * Cents(depth * std::sin(2.0 * kPi * 5.5 * t));
    const float s = 0.55f * sq.Next(f, 0.42) + 0.45f * saw.Next(f * Cents(4));
    out[i] = filter.Process(s, 2600.0 + 1200.0 * Decay(t, 0.3), 0.9).low * env * velocity * 0.32f;
  }
  return out;
}

std::vector<float> SoftLead(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.35);
  Osc tri(Osc::Shape::Triangle, rate), sine(Osc::Shape::Sine, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Adsr(t, seconds, 0.02, 0.3, 0.7, 0.3);
    const double depth = std::clamp((t - 0.2) * 2.5, 0.0, 1.0) * 12.0;
    const double f = hz * Cents(depth * std::sin(2.0 * kPi * 5.0 * t));
    const float s = 0.7f * tri.Next(f) + 0.3f * sine.Next(f * 2.0);
    out[i] = s * env * velocity * 0.4f;
  }
  return out;
}

std::vector<float> Arp(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.12);
  Osc sq(Osc::Shape::Square, rate);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The product makes the note fade even while held; Adsr alone would rest on its sustain level,
    // Decay alone would ignore `seconds`.
    const float env = Decay(t, 0.35) * Adsr(t, seconds, 0.002, 0.05, 0.8, 0.1);
    out[i] = filter.Process(sq.Next(hz, 0.25), 3500.0, 0.7).low * env * velocity * 0.16f;
  }
  return out;
}

std::vector<float> ElectricPiano(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.6);
  // Phases are counted in cycles and advanced by frequency over rate. Sine repeats every whole
  // cycle, so they need no wrapping.
  double carrier = 0.0, modulator = 0.0, tine = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Decay(t, 2.2) * Adsr(t, seconds, 0.002, 0.1, 1.0, 0.4);
    // Harder notes start brighter: the modulation index includes velocity, while the 0.2 floor
    // keeps a little colour once the strike has faded.
    const double index = 1.2 * Decay(t, 0.6) * velocity + 0.2;
    const double m = std::sin(2.0 * kPi * modulator) * index;
    const double tineSound = std::sin(2.0 * kPi * tine) * Decay(t, 0.12) * 0.25;
    out[i] =
        static_cast<float>((std::sin(2.0 * kPi * carrier + m) + tineSound) * env * velocity * 0.22);
    carrier += hz / rate;
    modulator += hz / rate;
    tine += hz * 7.0 / rate;
  }
  return out;
}

std::vector<float> Bell(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 1.2);
  double carrier = 0.0, modulator = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // No Adsr here: `seconds` only lengthens the buffer, and the bell rings the same however long
    // it is held. The 2 ms ramp starts from zero so the strike does not click.
    const float env = Decay(t, 1.4) * std::min(1.f, static_cast<float>(t / 0.002));
    // An inharmonic ratio gives the metallic partials of a bell.
    const double m = std::sin(2.0 * kPi * modulator) * (2.5 * Decay(t, 0.5) + 0.3);
    out[i] = static_cast<float>(std::sin(2.0 * kPi * carrier + m) * env * velocity * 0.3);
    carrier += hz / rate;
    modulator += hz * 3.5 / rate;
  }
  return out;
}

std::vector<float> Brass(int rate, double hz, double seconds, float velocity) {
  auto out = Buffer(rate, seconds + 0.2);
  Osc a(Osc::Shape::Saw, rate), b(Osc::Shape::Saw, rate, 0.4);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Adsr(t, seconds, 0.03, 0.15, 0.8, 0.15);
    const double depth = std::clamp((t - 0.25) * 3.0, 0.0, 1.0) * 10.0;
    const double f = hz * Cents(depth * std::sin(2.0 * kPi * 5.0 * t));
    // The brass "blat": brightness follows the loudness.
    const double cutoff = 400.0 + 3200.0 * env * velocity;
    const float s = a.Next(f * Cents(-6)) + b.Next(f * Cents(6));
    // env acts twice, on the cutoff and the level: at env 0.8 the filter opens to 2960 Hz for
    // velocity 1 but only 1680 Hz for 0.5.
    out[i] = filter.Process(s, cutoff, 0.9).low * env * velocity * 0.22f;
  }
  return out;
}

std::vector<float> Kick(int rate, float velocity) {
  auto out = Buffer(rate, 0.45);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = 45.0 + 110.0 * Decay(t, 0.15);
    // The falling pitch is summed into the phase; sin(2 pi hz t) with a changing hz would bend the
    // wave by more than the pitch curve says.
    phase += hz / rate;
    // A linear click over the first 3 ms, from 0.5 down to 0, so 0.25 at 1.5 ms.
    const double click = t < 0.003 ? (1.0 - t / 0.003) * 0.5 : 0.0;
    out[i] =
        static_cast<float>((std::sin(2.0 * kPi * phase) * Decay(t, 0.45) + click) * velocity * 0.8);
  }
  return out;
}

std::vector<float> Snare(int rate, float velocity, unsigned seed) {
  auto out = Buffer(rate, 0.3);
  Noise noise(seed);
  Svf filter(rate);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += (180.0 + 60.0 * Decay(t, 0.03)) / rate;
    const float body = static_cast<float>(std::sin(2.0 * kPi * phase) * Decay(t, 0.12));
    const float rattle = filter.Process(noise.White(), 2200.0, 0.6).band * Decay(t, 0.25);
    out[i] = (0.5f * body + 0.9f * rattle) * velocity * 0.5f;
  }
  return out;
}

std::vector<float> Clap(int rate, float velocity, unsigned seed) {
  auto out = Buffer(rate, 0.3);
  Noise noise(seed);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Three quick bursts, then the room's tail: hands that do not meet at once.
    float env = 0.f;
    // Taking the maximum instead of the sum keeps overlapping bursts from piling up in level.
    // Before a burst starts, Decay is given a negative time, so the gaps depend on how it treats
    // one.
    for (double at : {0.0, 0.011, 0.022}) env = std::max(env, Decay(t - at, 0.03));
    env = std::max(env, 0.5f * Decay(t - 0.03, 0.2));
    out[i] = filter.Process(noise.White(), 1300.0, 1.2).band * env * velocity * 0.9f;
  }
  return out;
}

std::vector<float> HiHat(int rate, float velocity, bool open, unsigned seed) {
  // Buffer length and decay time are switched together and must stay so, or an open hat would be
  // cut off at 0.08 s.
  auto out = Buffer(rate, open ? 0.35 : 0.08);
  Noise noise(seed);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = Decay(t, open ? 0.3 : 0.05);
    out[i] = filter.Process(noise.White(), 8000.0, 0.8).high * env * velocity * 0.25f;
  }
  return out;
}

std::vector<float> Shaker(int rate, float velocity, unsigned seed) {
  auto out = Buffer(rate, 0.1);
  Noise noise(seed);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Swells over 15 ms before it fades, for a softer front than a struck drum. The fade is timed
    // from the peak, so Decay sees negative times during the swell.
    const float env = std::min(1.f, static_cast<float>(t / 0.015)) * Decay(t - 0.015, 0.07);
    out[i] = filter.Process(noise.White(), 6000.0, 1.0).band * env * velocity * 0.22f;
  }
  return out;
}

std::vector<float> Crash(int rate, float velocity, unsigned seed) {
  auto out = Buffer(rate, 2.0);
  Noise noise(seed);
  Svf filter(rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] = filter.Process(noise.White(), 5000.0, 0.5).high * Decay(t, 1.8) * velocity * 0.22f;
  }
  return out;
}

}  // namespace sfx
