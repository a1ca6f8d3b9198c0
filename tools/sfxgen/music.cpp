// The background tracks: composed here as chord charts, bass and drum patterns and written
// melodies, then arranged into sections.
#include "music.h"

#include <random>
#include <stdexcept>
#include <string>

#include "instruments.h"
#include "score.h"

namespace sfx {
namespace {

// Adds a melody written bar by bar, checking that every bar holds exactly `beatsPerBar`.
void Melody(Song& song, Instrument instrument, const std::vector<const char*>& bars, int firstBar,
            float velocity, float pan, float reverb, float echo, int transpose = 0) {
  // The seed depends on the place and transposition, so a rerun gives the same velocities, while
  // Skyline's chorus at bar 12 (seed 372) and at bar 24 (seed 744) gets different ones. Each note
  // is scaled by 0.85 to 1.
  std::mt19937 rng(static_cast<unsigned>(firstBar * 31 + transpose));
  std::uniform_real_distribution<float> human(0.85f, 1.f);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    // The 1e-9 lets a full bar pass when the summed beats carry rounding error.
    if (PhraseBeats(bars[b]) > song.beatsPerBar() + 1e-9) {
      throw std::logic_error(std::string("bar too long: ") + bars[b]);
    }
    // Bars count from 0 and beats from the start of the song: the third phrase of a melody placed
    // at bar 4 starts at beat 24.
    const double start = (firstBar + static_cast<double>(b)) * song.beatsPerBar();
    for (const Note& n : Phrase(bars[b], start, transpose)) {
      // Notes a touch shorter than written keep repeated pitches apart.
      song.Play(instrument, n.midi, n.beat, n.beats * 0.92, velocity * human(rng), pan, reverb,
                echo);
    }
  }
}

void HitAt(Song& song, const std::vector<float>& sound, int bar, double beat, float gain,
           float pan = 0.f, float reverb = 0.1f) {
  song.Hit(sound, bar * song.beatsPerBar() + beat, gain, pan, reverb);
}

}  // namespace

Stereo Skyline(int rate) {
  // A minor, 120 beats a minute, 32 bars: intro 4, verse 8, chorus 8, breakdown 4, chorus 8.
  constexpr int kBars = 32;
  Song song(rate, 120.0, kBars);
  const char* chart[] = {"Am", "F", "C", "G"};
  const std::vector<const char*> verse = {
      "A4:1 C5:.5 E5:.5 D5:1 C5:1", "A4:1.5 G4:.5 A4:1 C5:1",
      "G4:1 E4:.5 G4:.5 C5:1 E5:1", "D5:2 B4:1 G4:1",
      "A4:.5 C5:.5 E5:1 A5:1 G5:1", "F5:1 E5:.5 D5:.5 C5:1 A4:1",
      "G4:.5 A4:.5 C5:1 E5:1 D5:1", "D5:1 B4:1 G4:1 r:1"};
  const std::vector<const char*> chorus = {
      "E5:.5 E5:.5 A5:1 G5:.5 E5:.5 C5:1", "F5:.5 F5:.5 A5:1 G5:1 F5:1",
      "E5:.5 E5:.5 G5:1 E5:.5 D5:.5 C5:1", "D5:1.5 B4:.5 D5:1 G5:1",
      "A5:1 G5:.5 E5:.5 C5:1 E5:1",        "F5:1 A5:1 C6:1 A5:1",
      "G5:.5 E5:.5 C5:1 E5:.5 G5:.5 E5:1", "D5:1 G5:1 B5:1 G5:1"};

  // One generator feeds the hats and shakers in loop order, so adding or dropping a draw shifts
  // the accents of all later ones.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> human(0.8f, 1.f);
  // The kick has no noise to vary, so one rendering serves all its hits, with HitAt's gain setting
  // the level.
  const auto kick = Kick(rate, 1.f);
  for (int bar = 0; bar < kBars; ++bar) {
    const char* chord = chart[bar % 4];
    const bool intro = bar < 4;
    const bool verseBar = bar >= 4 && bar < 12;
    const bool chorusBar = (bar >= 12 && bar < 20) || bar >= 24;
    const bool breakdown = bar >= 20 && bar < 24;
    const double b0 = bar * 4.0;
    // Root position from octave 3: "Am" gives 57, 60, 64. Each part below adds its own octave
    // shift, such as +12 for the pad and -12 for the bass.
    const auto notes = ChordNotes(chord, 3);
    const int root = notes[0];

    // Pad under everything, softer once the chorus carries the harmony.
    for (std::size_t i = 0; i < notes.size(); ++i) {
      song.Play(Pad, notes[i] + 12, b0, 4.0, chorusBar ? 0.55f : 0.8f, -0.4f + 0.4f * i, 0.5f);
    }

    // Bass: driving eighths with an octave jump, held notes in the breakdown.
    if (!intro && !breakdown) {
      // Semitones above the bass root, one per eighth: for Am, where that root is 45, the 12 gives
      // 57 and the 7 gives 52. The 0.42-beat hold ends before the next eighth starts.
      const int pattern[] = {0, 0, 12, 0, 0, 0, 7, 12};
      for (int e = 0; e < 8; ++e) {
        song.Play(Bass, root - 12 + pattern[e], b0 + e * 0.5, 0.42, e % 2 ? 0.75f : 1.f, 0.f);
      }
    } else if (breakdown) {
      song.Play(Bass, root - 12, b0, 3.8, 0.7f, 0.f);
    }

    // Chord stabs on the off-beats in the choruses.
    if (chorusBar) {
      for (int e = 1; e < 8; e += 2) {
        for (int n : notes) song.Play(Pluck, n + 12, b0 + e * 0.5, 0.3, 0.6f, 0.3f, 0.25f);
      }
    }

    // Sixteenth arpeggio over the breakdown and the last chorus.
    if (breakdown || bar >= 24) {
      // Indexes into the chord plus its root an octave up, climbing and falling twice a bar. In
      // Am, step 3 is 57 + 12 + 24 = 93. The modulo below keeps the index in range should a chord
      // have fewer tones.
      const int steps[] = {0, 1, 2, 3, 2, 1, 0, 2};
      std::vector<int> tones = notes;
      tones.push_back(root + 12);
      for (int s = 0; s < 16; ++s) {
        const int n = tones[steps[s % 8] % tones.size()] + 24;
        song.Play(Arp, n, b0 + s * 0.25, 0.2, breakdown ? 0.8f : 0.6f, s % 2 ? 0.5f : -0.5f, 0.3f,
                  0.35f);
      }
    }

    // Drums.
    if (intro) {
      // The seed changes with bar and eighth, so no two intro hats share one.
      for (int e = 0; e < 8; ++e)
        HitAt(song, HiHat(rate, 0.5f * human(rng), false, bar * 8 + e), bar, e * 0.5, 1.f, 0.3f);
      if (bar >= 2) HitAt(song, kick, bar, 0.0, 0.8f);
      if (bar == 3) {
        for (int s = 0; s < 4; ++s)
          HitAt(song, Snare(rate, 0.3f + 0.15f * s, 900 + s), bar, 3.0 + s * 0.25, 1.f);
      }
    } else if (verseBar) {
      for (double k : {0.0, 2.0, 2.5}) HitAt(song, kick, bar, k, 1.f);
      for (double s : {1.0, 3.0})
        HitAt(song, Snare(rate, 0.9f, bar * 4 + static_cast<int>(s)), bar, s, 1.f, 0.f, 0.2f);
      for (int e = 0; e < 8; ++e) {
        HitAt(song, HiHat(rate, (e % 2 ? 0.45f : 0.7f) * human(rng), false, 100 + bar * 8 + e), bar,
              e * 0.5, 1.f, 0.3f);
      }
    } else if (chorusBar) {
      for (int k = 0; k < 4; ++k) HitAt(song, kick, bar, k, 1.f);
      for (double s : {1.0, 3.0}) {
        HitAt(song, Snare(rate, 0.8f, 300 + bar * 4 + static_cast<int>(s)), bar, s, 1.f, 0.f, 0.2f);
        HitAt(song, Clap(rate, 0.8f, 500 + bar * 4 + static_cast<int>(s)), bar, s, 1.f, -0.1f,
              0.3f);
      }
      // Off-beat hats are open and ring past the next eighth, filling the space between the kicks.
      for (int e = 0; e < 8; ++e) {
        HitAt(song, HiHat(rate, 0.6f * human(rng), e % 2 == 1, 700 + bar * 8 + e), bar, e * 0.5,
              1.f, 0.35f);
      }
    } else {  // breakdown: shaker only, then a snare build into the last chorus
      for (int s = 0; s < 16; ++s) {
        HitAt(song, Shaker(rate, (s % 4 == 0 ? 0.9f : 0.6f) * human(rng), 1100 + bar * 16 + s), bar,
              s * 0.25, 1.f, 0.4f);
      }
      if (bar == 23) {
        for (int s = 0; s < 16; ++s)
          HitAt(song, Snare(rate, 0.2f + 0.05f * s, 1300 + s), bar, s * 0.25, 1.f);
      }
    }
    // Fills close the verse and the first chorus.
    if (bar == 11 || bar == 19) {
      // These sixteenths are added over the bar's normal pattern, so beat 3 gets both its usual
      // snare and the fill's first hit.
      for (int s = 0; s < 4; ++s)
        HitAt(song, Snare(rate, 0.6f + 0.1f * s, 1500 + bar + s), bar, 3.0 + s * 0.25, 1.f);
    }
    // Marks the start of the verse and of both choruses; the breakdown at bar 20 gets none. At
    // this tempo the two-second crash lasts one bar.
    if (bar == 4 || bar == 12 || bar == 24)
      HitAt(song, Crash(rate, 0.8f, 1700 + bar), bar, 0.0, 1.f, 0.2f, 0.3f);
  }

  Melody(song, Lead, verse, 4, 0.8f, 0.1f, 0.25f, 0.2f);
  Melody(song, Lead, chorus, 12, 1.f, 0.1f, 0.25f, 0.25f);
  // The breakdown answers with the verse's opening, an octave down and soft.
  Melody(song, SoftLead, {verse[0], verse[1], verse[2], verse[3]}, 20, 0.9f, -0.1f, 0.4f, 0.4f,
         -12);
  Melody(song, Lead, chorus, 24, 1.f, 0.1f, 0.25f, 0.25f);
  // A quiet octave double lifts the last chorus.
  Melody(song, SoftLead, chorus, 24, 0.45f, -0.3f, 0.3f, 0.f, 12);

  // The echo time of 0.75 beat is 0.375 s here, a dotted eighth, so the first repeat of a note on
  // the beat falls between beats. The last value becomes the final peak.
  return song.Mixdown(0.9f, 0.75, 0.35f, 0.35f, 0.8f);
}

Stereo Tailwind(int rate) {
  // D major, 100 beats a minute, 28 bars: intro 4, A 8, B 8, A' 4, outro 4. Half-time drums.
  constexpr int kBars = 28;
  // 28 bars at 100 bpm are 112 beats of 0.6 s, 67.2 s in all. That is seven turns of the chart, so
  // the G at the end leads back to D.
  Song song(rate, 100.0, kBars);
  const char* chart[] = {"D", "A", "Bm", "G"};
  const std::vector<const char*> partA = {"F#5:1 E5:.5 D5:.5 A4:2",       "C#5:1.5 D5:.5 E5:2",
                                          "D5:1 F#5:1 B5:1 A5:1",         "G5:1.5 F#5:.5 D5:2",
                                          "A5:1 F#5:.5 A5:.5 D6:1 A5:1",  "C#6:1 B5:.5 A5:.5 E5:2",
                                          "F#5:1 D5:.5 F#5:.5 B5:1 A5:1", "G5:1 F#5:1 E5:2"};
  const std::vector<const char*> partB = {"D5:.5 F#5:.5 A5:.5 F#5:.5 D6:1 A5:1",
                                          "E5:.5 A5:.5 C#6:1 B5:1 A5:1",
                                          "B5:1 A5:.5 F#5:.5 D5:1 F#5:1",
                                          "G5:.5 A5:.5 B5:1 A5:1 G5:1",
                                          "F#5:1 A5:1 D6:1.5 C#6:.5",
                                          "B5:1 A5:1 E5:1 C#5:1",
                                          "D5:1 F#5:1 B5:1 D6:1",
                                          "C#6:1 B5:1 A5:2"};

  std::mt19937 rng(9);
  std::uniform_real_distribution<float> human(0.8f, 1.f);
  const auto kick = Kick(rate, 0.9f);
  for (int bar = 0; bar < kBars; ++bar) {
    const char* chord = chart[bar % 4];
    const bool intro = bar < 4;
    const bool full = bar >= 12 && bar < 20;
    const bool outro = bar >= 24;
    const double b0 = bar * 4.0;
    const auto notes = ChordNotes(chord, 3);
    const int root = notes[0];

    // Electric piano comping: a pushed rhythm that leans on the "and" of two.
    const double hits[][2] = {{0.0, 1.4}, {1.5, 0.9}, {2.5, 0.4}, {3.0, 0.9}};
    for (const auto& h : hits) {
      for (std::size_t i = 0; i < notes.size(); ++i) {
        // After the downbeat the root moves up an octave, turning the chord over: D goes from 62,
        // 66, 69 to 74, 66, 69, so the later hits are lighter at the bottom.
        const int n = notes[i] + 12 + (i == 0 && h[0] > 0.0 ? 12 : 0);
        song.Play(ElectricPiano, n, b0 + h[0], h[1], h[0] == 0.0 ? 0.85f : 0.65f, -0.3f + 0.3f * i,
                  0.35f);
      }
    }
    if (full) {
      for (std::size_t i = 0; i < notes.size(); ++i)
        song.Play(Pad, notes[i] + 12, b0, 4.0, 0.5f, 0.5f - 0.5f * i, 0.5f);
    }

    if (!intro) {
      // Each row is start beat, semitones above the bass root and length in beats. The table holds
      // doubles, so the middle value is cast back to int for the pitch.
      const double steps[][3] = {{0.0, 0, 1.2}, {1.5, 7, 0.4}, {2.0, 0, 0.9}, {3.5, 12, 0.4}};
      // The outro thins the bass to the downbeats.
      for (const auto& s : steps) {
        // Exact comparison works because these are literals from the table, not computed values.
        if (outro && s[0] != 0.0 && s[0] != 2.0) continue;
        song.Play(Bass, root - 12 + static_cast<int>(s[1]), b0 + s[0], s[2], 0.9f, 0.f);
      }
    }

    // The shaker runs through all sections and shares the intro with the piano alone, at 0.7 gain.
    for (int s = 0; s < 16; ++s) {
      HitAt(song, Shaker(rate, (s % 2 ? 0.5f : 0.8f) * human(rng), 2000 + bar * 16 + s), bar,
            s * 0.25, intro ? 0.7f : 1.f, 0.35f);
    }
    if (!intro) {
      // The regular snare falls only on beat 2, midway through the bar, which makes the groove
      // feel half as fast as the tempo.
      for (double k : {0.0, 1.5, 2.75}) HitAt(song, kick, bar, k, full ? 1.f : 0.8f);
      HitAt(song, Snare(rate, 0.85f, 2600 + bar), bar, 2.0, 1.f, 0.f, 0.35f);
      if (full) {
        for (int e = 0; e < 8; ++e)
          HitAt(song, HiHat(rate, (e % 2 ? 0.4f : 0.6f) * human(rng), e == 7, 2800 + bar * 8 + e),
                bar, e * 0.5, 1.f, -0.3f);
        HitAt(song, Clap(rate, 0.5f, 3100 + bar), bar, 2.0, 1.f, 0.1f, 0.3f);
      }
    }
    // Fills lead into the B part, the return of A and the outro, each climbing from 0.4 to 0.76 in
    // velocity.
    if (bar == 11 || bar == 19 || bar == 23) {
      for (int s = 0; s < 4; ++s)
        HitAt(song, Snare(rate, 0.4f + 0.12f * s, 3300 + bar * 4 + s), bar, 3.0 + s * 0.25, 1.f);
    }
    if (bar == 4 || bar == 12 || bar == 20)
      HitAt(song, Crash(rate, 0.6f, 3500 + bar), bar, 0.0, 1.f, -0.2f, 0.3f);
  }

  Melody(song, SoftLead, partA, 4, 0.9f, 0.1f, 0.35f, 0.35f);
  Melody(song, Lead, partB, 12, 0.85f, 0.1f, 0.3f, 0.3f);
  // Doubles the B melody an octave lower and quietly; an echo of 0 keeps this double out of the
  // echo bus.
  Melody(song, SoftLead, partB, 12, 0.35f, -0.35f, 0.3f, 0.f, -12);
  Melody(song, SoftLead, {partA[4], partA[5], partA[6], partA[7]}, 20, 0.9f, 0.1f, 0.35f, 0.35f);
  // The outro rings the opening motif on bells, leading back to the top.
  Melody(song, Bell, {partA[0], partA[1], partA[2], partA[3]}, 24, 0.6f, 0.2f, 0.5f, 0.4f);

  // At this tempo 0.75 beat is an echo time of 0.45 s.
  return song.Mixdown(1.0f, 0.75, 0.4f, 0.3f, 0.8f);
}

}  // namespace sfx
