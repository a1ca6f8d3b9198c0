#pragma once
#include <string_view>
#include <vector>

#include "synth.h"

namespace sfx {

using Instrument = std::vector<float> (*)(int rate, double hz, double seconds, float velocity);

struct Note {
  double beat;   // start, in beats from the song's start
  double beats;  // length
  int midi;
};

// "C#5" -> 73; -1 for a rest ("r").
int NoteToMidi(std::string_view name);
// A phrase in the form "A4:1 C5:.5 r:.5 E5:2" (note:beats), laid out from `startBeat`.
std::vector<Note> Phrase(std::string_view text, double startBeat, int transpose = 0);
double PhraseBeats(std::string_view text);
// The notes of a chord symbol ("Am", "F", "G7", "Bm", "Dmaj7", "Esus4") with its root in
// `octave`, root first.
std::vector<int> ChordNotes(std::string_view symbol, int octave);

// A song on a beat grid, mixed through a dry bus, a reverb send and an echo send.
class Song {
 public:
  Song(int rate, double bpm, int bars, int beatsPerBar = 4);
  double Seconds(double beat) const { return beat * 60.0 / bpm_; }
  double beatsPerBar() const { return beatsPerBar_; }

  void Play(Instrument instrument, int midi, double beat, double beats, float velocity, float pan,
            float reverb = 0.f, float echo = 0.f);
  void Hit(const std::vector<float>& sound, double beat, float gain, float pan, float reverb = 0.f);
  // Renders to a loop of exactly the song's length (tails fold onto the start), limited and
  // normalized to `peak`.
  Stereo Mixdown(float reverbWet, double echoBeats, float echoFeedback, float echoWet, float peak);

 private:
  void Send(std::vector<float>& bus, const std::vector<float>& sound, double start, float gain);
  int rate_;
  double bpm_;
  double beatsPerBar_;
  std::size_t loopFrames_;
  Stereo dry_;
  std::vector<float> reverbSend_, echoSend_;
};

}  // namespace sfx
