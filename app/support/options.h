#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_script.h"

namespace app {

// What the command line asked for; see the flag table in the design notes.
struct Options {
  bool headless = false;
  bool fixedStep = false;  // windowed runs too step 1/60 s per frame, whatever the frame took
  std::optional<std::int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;       // stop after this much game time
  std::optional<int> level;            // start at this level (the game stores it)
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string contentDir;  // the game content folder; "" to find it next to the executable
  std::string inputPath;
  std::vector<engine::InputScriptEntry> inputScript;  // read from inputPath by Prepare
  bool autoplay = false;
  std::string tracePath;
  std::string screenshotPath;
  int width = 540;
  int height = 960;
  std::optional<int> workers;  // 0: the machine's cores
  bool stats = false;
  bool debugPanel = false;         // the debug options panel open from the first frame
  std::string scene;               // a content scene to run instead of the game; "" for the game
  bool listScenes = false;         // print the scene names and exit
  std::vector<std::string> watch;  // object names whose poses each trace line carries
  std::string dumpPath;            // where the scene tree goes at exit
  std::vector<std::string> argv;   // the command line as given, for restarting in another scene
  std::vector<std::string> controllers;  // alternate session controllers, by class name
  // --image-effect NAME --image IN --out OUT --effect-arg k=v ...: one picture through one
  // effect, then exit.
  std::string imageEffect;
  std::string imagePath;
  std::string imageOutPath;
  std::vector<std::string> effectArgs;
};

// Checks and loads what the flags point at: reads and validates the input script, creates
// the data folder, makes sure the trace file can be written. Returns a one-line error, or
// an empty string when everything is in order.
std::string Prepare(Options& options);

}  // namespace app
