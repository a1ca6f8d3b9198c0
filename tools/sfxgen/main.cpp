// sfxgen <folder>: writes the game's sound effects and music as WAV files into <folder>,
// named by the resource names the game loads them under (make_sounds.sh encodes them).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "effects.h"
#include "music.h"
#include "wav_writer.h"

// Renders the sounds one after another and writes each before making the next, so one finished
// sound is held at a time. A failed write is reported and skipped, and shows up as exit code 1;
// wrong usage gives 2. An exception from a generator is not caught and ends the run.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfxgen <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // Creates the output folder as well, since it is the parent; a folder that already exists is no
  // error. This has to come before the Music files are written.
  std::filesystem::create_directories(out / "Music");
  constexpr int kEffectRate = 44100;
  constexpr int kMusicRate = 32000;  // the tracks have nothing above 14 kHz worth the bytes
  // Each name doubles as a relative path: "Music/Skyline" lands in the subfolder made above. The
  // lambdas delay rendering until the loop runs, and can name the rates without capturing them
  // because those are constexpr.
  const std::vector<std::pair<std::string, std::function<sfx::Stereo()>>> sounds = {
      {"ButtonClick", [] { return sfx::ButtonClick(kEffectRate); }},
      {"coin 1", [] { return sfx::Coin(kEffectRate, 1); }},
      {"coin 2", [] { return sfx::Coin(kEffectRate, 2); }},
      {"coin 3", [] { return sfx::Coin(kEffectRate, 3); }},
      {"coin 4", [] { return sfx::Coin(kEffectRate, 4); }},
      {"earn coins watch video_new_character_gift appear button",
       [] { return sfx::GiftAppear(kEffectRate); }},
      {"extra coins gift unlock", [] { return sfx::GiftUnlock(kEffectRate); }},
      {"NewHighScore", [] { return sfx::NewHighScore(kEffectRate); }},
      {"powerUp", [] { return sfx::PowerUp(kEffectRate); }},
      {"Explosion5", [] { return sfx::Explosion(kEffectRate); }},
      {"RopeShot", [] { return sfx::RopeShot(kEffectRate); }},
      {"RopeAnchor", [] { return sfx::RopeAnchor(kEffectRate); }},
      {"RopeRelease", [] { return sfx::RopeRelease(kEffectRate); }},
      {"ClonePop", [] { return sfx::ClonePop(kEffectRate); }},
      {"BattleStart", [] { return sfx::BattleStart(kEffectRate); }},
      {"LevelLose", [] { return sfx::LevelLose(kEffectRate); }},
      {"Music/Skyline", [] { return sfx::Skyline(kMusicRate); }},
      {"Music/Tailwind", [] { return sfx::Tailwind(kMusicRate); }},
  };
  int failures = 0;
  for (const auto& [name, make] : sounds) {
    const sfx::Stereo sound = make();
    const auto file = out / (name + ".wav");
    if (!sfx::WriteWav(file, sound)) {
      std::fprintf(stderr, "sfxgen: cannot write %s\n", file.string().c_str());
      // Counting rather than returning lets the remaining sounds still be written.
      ++failures;
      continue;
    }
    std::printf("%-60s %6.2f s  peak %.2f\n", name.c_str(),
                static_cast<double>(sound.frames()) / sound.rate,
                static_cast<double>(sound.Peak()));
  }
  return failures == 0 ? 0 : 1;
}
