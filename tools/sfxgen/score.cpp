/*
 * Parses note text into timed notes, and mixes rendered sound into a loop. Played notes and drum
 * hits go into a dry mix and, by their send levels, into mono echo and reverb buses; sounds may
 * run past the loop's end. Mixdown comes last: it runs the effects over the buses, folds the
 * overhang back to the start and sets the peak.
 */
#include "score.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sfx {

// Gives -1 for the rest "r", which Phrase and Play both skip. Sharps and flats add up, and middle
// C is C4: "A4" is 12 * 5 + 9 = 69.
int NoteToMidi(std::string_view name) {
  if (name == "r") return -1;
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') {
    throw std::invalid_argument("bad note " + std::string(name));
  }
  int semitone = kSemitone[name[0] - 'A'];
  std::size_t i = 1;
  for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
    semitone += name[i] == '#' ? 1 : -1;
  const int octave = std::atoi(std::string(name.substr(i)).c_str());
  return 12 * (octave + 1) + semitone;
}

std::vector<Note> Phrase(std::string_view text, double startBeat, int transpose) {
  std::vector<Note> notes;
  double beat = startBeat;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    std::size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view token = text.substr(pos, end - pos);
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos)
      throw std::invalid_argument("bad token " + std::string(token));
    const int midi = NoteToMidi(token.substr(0, colon));
    const double beats = std::atof(std::string(token.substr(colon + 1)).c_str());
    // A rest adds no note but still moves the beat on.
    if (midi >= 0) notes.push_back({beat, beats, midi + transpose});
    beat += beats;
    pos = end;
  }
  return notes;
}

// Measures to the end of the last sounding note, so a closing rest adds nothing: "D5:1 B4:1 G4:1
// r:1" gives 3.
double PhraseBeats(std::string_view text) {
  double total = 0.0;
  for (const Note& n : Phrase(text, 0.0)) total = std::max(total, n.beat + n.beats);
  return total;
}

std::vector<int> ChordNotes(std::string_view symbol, int octave) {
  std::size_t i = 1;
  while (i < symbol.size() && (symbol[i] == '#' || symbol[i] == 'b')) ++i;
  const int root = NoteToMidi(std::string(symbol.substr(0, i)) + std::to_string(octave));
  const std::string_view quality = symbol.substr(i);
  // The major triad is the fallback, used for no suffix and for an unlisted one.
  std::vector<int> intervals = {0, 4, 7};
  if (quality == "m") intervals = {0, 3, 7};
  if (quality == "7") intervals = {0, 4, 7, 10};
  if (quality == "m7") intervals = {0, 3, 7, 10};
  if (quality == "maj7") intervals = {0, 4, 7, 11};
  if (quality == "sus4") intervals = {0, 5, 7};
  if (quality == "add9") intervals = {0, 4, 7, 14};
  std::vector<int> out;
  for (int iv : intervals) out.push_back(root + iv);
  return out;
}

Song::Song(int rate, double bpm, int bars, int beatsPerBar)
    : rate_(rate),
      bpm_(bpm),
      beatsPerBar_(beatsPerBar),
      loopFrames_(static_cast<std::size_t>(std::llround(Seconds(bars * beatsPerBar) * rate))),
      dry_(rate, Seconds(bars * beatsPerBar)) {}

void Song::Send(std::vector<float>& bus, const std::vector<float>& sound, double start,
                float gain) {
  if (gain <= 0.f) return;
  const auto offset = static_cast<std::size_t>(std::llround(start * rate_));
  // Grows to fit the latest sound, so notes can arrive in any order; start must not be negative.
  if (bus.size() < offset + sound.size()) bus.resize(offset + sound.size(), 0.f);
  for (std::size_t i = 0; i < sound.size(); ++i) bus[offset + i] += sound[i] * gain;
}

void Song::Play(Instrument instrument, int midi, double beat, double beats, float velocity,
                float pan, float reverb, float echo) {
  if (midi < 0) return;
  const auto sound = instrument(rate_, MidiToHz(midi), Seconds(beats), velocity);
  // Hit supplies the dry and reverb parts; echo is a separate send that drum hits do not have.
  Hit(sound, beat, 1.f, pan, reverb);
  Send(echoSend_, sound, Seconds(beat), echo);
}

void Song::Hit(const std::vector<float>& sound, double beat, float gain, float pan, float reverb) {
  dry_.Add(sound, Seconds(beat), gain, pan);
  Send(reverbSend_, sound, Seconds(beat), gain * reverb);
}

Stereo Song::Mixdown(float reverbWet, double echoBeats, float echoFeedback, float echoWet,
                     float peak) {
  Stereo mix = dry_;
  // Room for the tails; they fold back onto the start below.
  mix.Grow(loopFrames_ + static_cast<std::size_t>(4 * rate_));
  if (!echoSend_.empty()) {
    echoSend_.resize(mix.frames(), 0.f);
    PingPongDelay(echoSend_, mix, Seconds(echoBeats), echoFeedback, echoWet);
  }
  reverbSend_.resize(mix.frames(), 0.f);
  Reverb room(rate_, 0.75f, 0.35f);
  room.Apply(reverbSend_, mix, reverbWet);
  // Must follow the echo and reverb, so that their tails too carry over the loop point.
  WrapTail(mix, loopFrames_);
  RemoveDc(mix);
  SoftLimit(mix, 1.2f);
  // Measured after the limiter, which can change the level; a silent mix is left as it is,
  // avoiding a division by zero.
  const float p = mix.Peak();
  if (p > 0.f) mix.Scale(peak / p);
  return mix;
}

}  // namespace sfx
