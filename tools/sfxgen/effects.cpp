/*
 * Synthesizes the game's sound effects in code, one function per effect, at whatever sample rate
 * the caller passes. Each builds a dry mono buffer, either sample by sample from oscillators,
 * noise and filters or by mixing instrument notes at start times in seconds with AddAt. The buffer
 * then goes through Finish, which adds the room, sets the final length and brings the peak to a
 * chosen level. Levels inside an effect are therefore only relative to each other. The noise and
 * random generators created here take constant seeds.
 */
#include "effects.h"

#include <algorithm>
#include <random>

#include "instruments.h"
#include "score.h"

namespace sfx {
namespace {
// Puts a dry mono sound into a stereo one with some room, trimmed and normalized.
Stereo Finish(const std::vector<float>& dry, int rate, float roomWet, float peak, double seconds) {
  // The order matters below: trimming comes before the fades, or the faded end would be cut off,
  // and scaling comes last because the earlier steps change the peak.
  Stereo out(rate, seconds);
  out.Add(dry, 0.0, 1.f, 0.f);
  if (roomWet > 0.f) {
    std::vector<float> send = dry;
    // Padding the send with silence to the full output length gives the reverb time to ring on
    // after the dry sound ends.
    send.resize(out.frames(), 0.f);
    Reverb room(rate, 0.5f, 0.4f);
    room.Apply(send, out, roomWet);
  }
  out.left.resize(static_cast<std::size_t>(seconds * rate));
  out.right.resize(out.left.size());
  RemoveDc(out);
  // The closing fade is at most a quarter of the sound: 0.02 s for a 0.08 s click, and the full
  // 0.05 s from 0.2 s upwards.
  EdgeFades(out, 0.0, std::min(0.05, seconds / 4));
  const float p = out.Peak();
  // A silent result is left alone, since its peak of zero would divide by zero.
  if (p > 0.f) out.Scale(peak / p);
  return out;
}

// Mixes by adding, without clipping, and grows the buffer when the sound runs past its end. At
// rate 48000 a start of 0.5 s is offset 24000, so a 4800-sample sound needs 28800 samples. The
// start must not be negative, as it becomes an unsigned offset.
void AddAt(std::vector<float>& into, const std::vector<float>& sound, double start, int rate,
           float gain) {
  const auto offset = static_cast<std::size_t>(start * rate);
  if (into.size() < offset + sound.size()) into.resize(offset + sound.size(), 0.f);
  for (std::size_t i = 0; i < sound.size(); ++i) into[offset + i] += sound[i] * gain;
}

// A bright square-and-sine chime, the voice of the coins.
std::vector<float> Chime(int rate, double hz, double seconds) {
  std::vector<float> out(static_cast<std::size_t>((seconds + 0.05) * rate), 0.f);
  Osc sq(Osc::Shape::Square, rate), sine(Osc::Shape::Sine, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The 2 ms ramp starts the note from zero, which avoids a click at the onset.
    const float env = std::min(1.f, static_cast<float>(t / 0.002)) * Decay(t, seconds);
    out[i] = (0.35f * sq.Next(hz) + 0.65f * sine.Next(hz)) * env;
  }
  return out;
}
}  // namespace

Stereo ButtonClick(int rate) {
  std::vector<float> dry(static_cast<std::size_t>(0.08 * rate), 0.f);
  Noise noise(1);
  Svf filter(rate);
  double phase = 0.0;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch changes with every sample, so the phase is summed up step by step; computing it as
    // frequency times t would bend the glide. The other gliding tones here do the same.
    phase += (900.0 + 700.0 * Decay(t, 0.02)) / rate;
    const float tone = static_cast<float>(std::sin(2.0 * kPi * phase)) * Decay(t, 0.06);
    const float click = filter.Process(noise.White(), 4000.0, 0.7).high * Decay(t, 0.004);
    dry[i] = 0.8f * tone + 0.5f * click;
  }
  return Finish(dry, rate, 0.f, 0.7f, 0.08);
}

Stereo Coin(int rate, int variant) {
  // Each variant climbs a little higher and adds a note, so a run of pickups rises.
  const std::vector<std::vector<const char*>> figures = {
      {"B5", "E6"}, {"C6", "G6"}, {"D6", "A6", "D7"}, {"E6", "B6", "E7", "G#7"}};
  // Out-of-range variants are clamped: 0 plays the first figure and 9 the fourth.
  const auto& figure = figures[std::clamp(variant, 1, 4) - 1];
  std::vector<float> dry;
  double at = 0.0;
  for (std::size_t i = 0; i < figure.size(); ++i) {
    const bool last = i + 1 == figure.size();
    // Notes start 0.065 s apart but last longer, so they overlap; the final one is louder and
    // rings on.
    AddAt(dry, Chime(rate, MidiToHz(NoteToMidi(figure[i])), last ? 0.35 : 0.08), at, rate,
          last ? 1.f : 0.8f);
    at += 0.065;
  }
  // By now the start time has moved one step past the last note. For two notes the length is 0.13
  // + 0.35 = 0.48 s, while the last chime's buffer ends at 0.065 + 0.40 = 0.465 s.
  return Finish(dry, rate, 0.25f, 0.65f, at + 0.35);
}

Stereo GiftAppear(int rate) {
  std::vector<float> dry;
  const char* notes[] = {"C6", "E6", "G6", "C7", "E7"};
  for (int i = 0; i < 5; ++i) {
    AddAt(dry, Bell(rate, MidiToHz(NoteToMidi(notes[i])), 0.1, 0.9f - 0.08f * i), i * 0.055, rate,
          1.f);
  }
  // A shimmer of filtered noise swelling under the bells.
  Noise noise(7);
  Svf filter(rate);
  std::vector<float> shimmer(static_cast<std::size_t>(0.7 * rate), 0.f);
  for (std::size_t i = 0; i < shimmer.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Half a sine over 0.7 s: silent at both ends and loudest at 0.35 s.
    const float env = static_cast<float>(std::sin(kPi * t / 0.7));
    shimmer[i] = filter.Process(noise.White(), 7000.0 + 3000.0 * t, 2.0).band * env * 0.25f;
  }
  AddAt(dry, shimmer, 0.0, rate, 1.f);
  return Finish(dry, rate, 0.5f, 0.75f, 1.1);
}

Stereo GiftUnlock(int rate) {
  std::vector<float> dry;
  // The wrapping tears: a rising whoosh...
  Noise noise(11);
  Svf filter(rate);
  const double whoosh = 0.35;
  std::vector<float> rise(static_cast<std::size_t>(whoosh * rate), 0.f);
  for (std::size_t i = 0; i < rise.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / whoosh;
    // The centre frequency climbs by equal ratios, from 400 Hz through about 1386 Hz halfway to
    // 4800 Hz. The squared gain puts the loudest moment at the end, right where the chord enters.
    rise[i] = filter.Process(noise.White(), 400.0 * std::pow(12.0, x), 1.5).band *
              static_cast<float>(x * x) * 0.8f;
  }
  AddAt(dry, rise, 0.0, rate, 1.f);
  // ...then the prize: a major chord on brass and bells, and sparkles.
  for (const char* n : {"C5", "E5", "G5", "C6"}) {
    AddAt(dry, Brass(rate, MidiToHz(NoteToMidi(n)), 0.5, 0.9f), whoosh, rate, 0.7f);
    AddAt(dry, Bell(rate, MidiToHz(NoteToMidi(n) + 12), 0.2, 0.8f), whoosh, rate, 0.6f);
  }
  std::mt19937 rng(3);
  // MIDI notes C, E and G over two octaves, so a random pick always fits the C major chord.
  const int sparkle[] = {84, 88, 91, 96, 100, 103};
  for (int i = 0; i < 8; ++i) {
    // Eight bells 0.08 s apart, fading from gain 0.5 to 0.22; the last starts at 1.01 s, leaving
    // the rest of the 1.6 s for ringing.
    AddAt(dry, Bell(rate, MidiToHz(sparkle[rng() % 6]), 0.05, 0.5f), whoosh + 0.1 + i * 0.08, rate,
          0.5f - 0.04f * i);
  }
  return Finish(dry, rate, 0.5f, 0.8f, 1.6);
}

Stereo NewHighScore(int rate) {
  std::vector<float> dry;
  const double step = 0.12;
  const char* pickup[] = {"G4", "C5", "E5"};
  for (int i = 0; i < 3; ++i) {
    // Each pickup note is 0.102 s long in a 0.12 s step, which leaves a small gap between them.
    AddAt(dry, Brass(rate, MidiToHz(NoteToMidi(pickup[i])), step * 0.85, 0.8f), i * step, rate,
          1.f);
  }
  // The long chord lands on the fourth step, 0.36 s, together with the crash and the kick.
  const double held = 3 * step;
  AddAt(dry, Brass(rate, MidiToHz(NoteToMidi("G5")), 0.9, 1.f), held, rate, 1.f);
  for (const char* n : {"C4", "E4", "G4", "C5"}) {
    AddAt(dry, Brass(rate, MidiToHz(NoteToMidi(n)), 0.9, 0.7f), held, rate, 0.5f);
  }
  for (int s = 0; s < 3; ++s)
    AddAt(dry, Snare(rate, 0.3f + 0.15f * s, 40 + s), s * step, rate, 0.6f);
  AddAt(dry, Crash(rate, 0.7f, 50), held, rate, 0.8f);
  AddAt(dry, Kick(rate, 0.8f), held, rate, 0.8f);
  for (int i = 0; i < 4; ++i) {
    // Alternates between G6 and the C five semitones above it.
    AddAt(dry, Bell(rate, MidiToHz(NoteToMidi("G6") + (i % 2 ? 5 : 0)), 0.05, 0.4f),
          held + 0.1 + i * 0.12, rate, 0.5f);
  }
  return Finish(dry, rate, 0.45f, 0.8f, 1.9);
}

Stereo PowerUp(int rate) {
  std::vector<float> dry;
  // A fast climb through a major scale over a rising, wobbling sweep.
  const int scale[] = {0, 4, 7, 12, 16, 19, 24, 28};
  // One oscillator serves all eight notes, so its state carries over from one to the next.
  Osc sq(Osc::Shape::Square, rate);
  for (int i = 0; i < 8; ++i) {
    std::vector<float> note(static_cast<std::size_t>(0.07 * rate), 0.f);
    // Semitones above MIDI note 72: 0, 4, 7 is a major triad, repeated an octave up as 12, 16, 19
    // and continued by 24 and 28.
    const double hz = MidiToHz(72 + scale[i]);
    for (std::size_t k = 0; k < note.size(); ++k) {
      const double t = static_cast<double>(k) / rate;
      note[k] = sq.Next(hz, 0.3) * Decay(t, 0.12) * 0.5f;
    }
    AddAt(dry, note, i * 0.05, rate, 1.f);
  }
  Osc sweep(Osc::Shape::Triangle, rate);
  std::vector<float> rise(static_cast<std::size_t>(0.55 * rate), 0.f);
  for (std::size_t k = 0; k < rise.size(); ++k) {
    const double t = static_cast<double>(k) / rate;
    // Rises from 250 to 1500 Hz over 0.55 s, with a 3% wobble 14 times a second.
    const double hz =
        250.0 * std::pow(6.0, t / 0.55) * (1.0 + 0.03 * std::sin(2.0 * kPi * 14.0 * t));
    rise[k] = sweep.Next(hz) * 0.4f * static_cast<float>(std::min(1.0, t / 0.02));
  }
  AddAt(dry, rise, 0.0, rate, 1.f);
  return Finish(dry, rate, 0.3f, 0.75f, 0.9);
}

Stereo Explosion(int rate) {
  const double seconds = 1.7;
  std::vector<float> dry(static_cast<std::size_t>(seconds * rate), 0.f);
  Noise noise(5);
  Svf body(rate), crackleFilter(rate);
  std::mt19937 rng(21);
  std::uniform_real_distribution<float> chance(0.f, 1.f);
  double phase = 0.0;
  float crackle = 0.f;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = std::min(1.f, static_cast<float>(t / 0.003)) * Decay(t, 1.3);
    // The blast darkens as it rolls away.
    const double cutoff = 150.0 + 6000.0 * Decay(t, 0.5);
    const float roar = body.Process(noise.White(), cutoff, 0.9).low * env;
    phase += (30.0 + 40.0 * Decay(t, 0.3)) / rate;
    const float rumble = static_cast<float>(std::sin(2.0 * kPi * phase)) * Decay(t, 1.0);
    // Sparse debris: random clicks thinning out.
    if (chance(rng) < 0.004f * Decay(t, 0.8)) crackle = chance(rng) * 2.f - 1.f;
    // Also per sample: after 100 samples about 5% of a click remains, so a higher rate makes the
    // clicks shorter in time.
    crackle *= 0.97f;
    const float debris = crackleFilter.Process(crackle, 2500.0, 0.8).band;
    // tanh squeezes the sum into -1 to 1, rounding off loud peaks instead of cutting them flat.
    dry[i] = std::tanh(1.8f * (1.1f * roar + 0.9f * rumble + 0.6f * debris));
  }
  return Finish(dry, rate, 0.35f, 0.9f, seconds);
}

Stereo RopeShot(int rate) {
  // A short rising zip: the rope leaving the hand.
  const double seconds = 0.22;
  std::vector<float> dry(static_cast<std::size_t>(seconds * rate), 0.f);
  Noise noise(31);
  Svf filter(rate);
  double phase = 0.0;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / seconds;
    // A 10 ms attack times a straight fall that reaches zero at the end of the buffer.
    const float env = std::min(1.f, static_cast<float>(t / 0.01)) * static_cast<float>(1.0 - x);
    const float zip = filter.Process(noise.White(), 1200.0 * std::pow(5.0, x), 3.0).band;
    phase += (500.0 + 900.0 * x) / rate;
    const float tone = static_cast<float>(std::sin(2.0 * kPi * phase)) * 0.25f;
    dry[i] = (0.9f * zip + tone) * env;
  }
  return Finish(dry, rate, 0.1f, 0.6f, seconds);
}

Stereo RopeAnchor(int rate) {
  // A tight wooden thunk with a metallic tick on top: the hook biting.
  const double seconds = 0.18;
  std::vector<float> dry(static_cast<std::size_t>(seconds * rate), 0.f);
  Noise noise(37);
  Svf tick(rate);
  double phase = 0.0;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += (180.0 + 220.0 * Decay(t, 0.03)) / rate;
    const float body = static_cast<float>(std::sin(2.0 * kPi * phase)) * Decay(t, 0.12);
    const float metal = tick.Process(noise.White(), 3200.0, 6.0).band * Decay(t, 0.02);
    // The 1 ms ramp covers both layers, so the noise tick also starts from zero.
    dry[i] = std::min(1.f, static_cast<float>(t / 0.001)) * (0.9f * body + 0.8f * metal);
  }
  return Finish(dry, rate, 0.15f, 0.65f, seconds);
}

Stereo RopeRelease(int rate) {
  // Air rushing past: a falling band of noise.
  const double seconds = 0.35;
  std::vector<float> dry(static_cast<std::size_t>(seconds * rate), 0.f);
  Noise noise(41);
  Svf filter(rate);
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double x = t / seconds;
    // The sine is back at zero at x = 1 / 1.4, about 0.25 s, and the min holds it there. Without
    // it the sine would turn negative and the noise would return; as it is, the last 0.1 s is left
    // to the room.
    const float env = static_cast<float>(std::sin(kPi * std::min(1.0, x * 1.4)) * (1.0 - x));
    dry[i] = filter.Process(noise.White(), 2500.0 * std::pow(0.3, x), 1.2).band * env;
  }
  return Finish(dry, rate, 0.2f, 0.55f, seconds);
}

Stereo ClonePop(int rate) {
  // A soft bubble pop, short enough to repeat in a fight without smearing.
  const double seconds = 0.12;
  std::vector<float> dry(static_cast<std::size_t>(seconds * rate), 0.f);
  double phase = 0.0;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch drops from 900 Hz to 315 Hz over the sound.
    phase += (900.0 * std::pow(0.35, t / seconds)) / rate;
    dry[i] = static_cast<float>(std::sin(2.0 * kPi * phase)) *
             std::min(1.f, static_cast<float>(t / 0.002)) * Decay(t, 0.07);
  }
  return Finish(dry, rate, 0.1f, 0.6f, seconds);
}

Stereo BattleStart(int rate) {
  // Two drum hits and a brass stab: the crowds charge.
  std::vector<float> dry;
  AddAt(dry, Kick(rate, 1.f), 0.0, rate, 0.9f);
  AddAt(dry, Snare(rate, 0.6f, 61), 0.0, rate, 0.5f);
  // The second kick, the brass and the crash share the 0.16 s start so that they hit as one; move
  // them together.
  AddAt(dry, Kick(rate, 1.f), 0.16, rate, 0.9f);
  for (const char* n : {"D4", "A4", "D5"}) {
    AddAt(dry, Brass(rate, MidiToHz(NoteToMidi(n)), 0.45, 1.f), 0.16, rate, 0.45f);
  }
  AddAt(dry, Crash(rate, 0.5f, 62), 0.16, rate, 0.5f);
  return Finish(dry, rate, 0.35f, 0.8f, 1.0);
}

Stereo LevelLose(int rate) {
  // A falling minor phrase that settles low: over, but not harsh.
  std::vector<float> dry;
  const char* notes[] = {"E5", "C5", "A4", "F4"};
  for (int i = 0; i < 4; ++i) {
    AddAt(dry, Brass(rate, MidiToHz(NoteToMidi(notes[i])), i == 3 ? 0.7 : 0.16, 0.8f), i * 0.18,
          rate, i == 3 ? 0.9f : 0.7f);
  }
  // The bass enters with the fourth note at 3 * 0.18 = 0.54 s and has the same 0.7 s length. Both
  // end near 1.24 s, and the remaining time up to 1.6 s is for the reverb.
  AddAt(dry, Bass(rate, MidiToHz(NoteToMidi("D2")), 0.7, 0.8f), 0.54, rate, 0.6f);
  return Finish(dry, rate, 0.45f, 0.75f, 1.6);
}

}  // namespace sfx
