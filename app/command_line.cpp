/*
 * Turns argv into a CommandLine. Validators inspect the raw text of an option before CLI11
 * converts it, so a bad value is reported in this program's own wording. Flags, texts and screen
 * sizes are written straight into Options, while numbers that may be left out go through locals
 * and are copied once parsing has succeeded. Help, a parse error or an empty --watch name sets
 * exitStatus and message instead; callers test exitStatus first, and pass the result to ReportExit
 * when it is not negative.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "game/session/data/player_data.h"

namespace app {
namespace {

// Succeeds only when the entire text is consumed: from_chars stops at the first character it can't
// use, so "12x" leaves ptr short of end and fails. It skips no leading spaces and takes no plus
// sign, and empty text or a number too big for T comes back as an error code.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Whole numbers in [min, max], with messages that say what was wrong.
template <class T>
CLI::Validator Whole(T min, T max) {
  // An empty string returned from the lambda means the value is accepted; other text becomes the
  // error CLI11 throws. The limits are captured by value because the validator outlives this call.
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        T value{};
        if (!ParseWhole(text, value)) {
          // A minus sign on an unsigned value parses as garbage: say what is meant.
          if (!text.empty() && text[0] == '-') {
            // Reading again as a signed number separates "-5", which gets the message about
            // negatives, from "-x", which falls through to the general one. It also catches a
            // value below the range of int, such as -3000000000 for --width.
            long long any = 0;
            if (ParseWhole(text, any)) return "must not be negative (got " + text + ")";
          }
          return "\"" + text + "\" is not a whole number";
        }
        if (value < min) return "must be at least " + std::to_string(min) + " (got " + text + ")";
        if (value > max) return "must be at most " + std::to_string(max) + " (got " + text + ")";
        return {};
      },
      "", "");
}

CLI::Validator Seconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0.0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars also reads "inf" and "nan" as doubles, so the finite test is needed besides
        // the whole-text test. Exponents are accepted: "1e3" is 1000 seconds.
        if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
          return "\"" + text + "\" is not a number of seconds";
        }
        if (value < 0.0) return "must not be negative (got " + text + ")";
        return {};
      },
      "", "");
}

// A path given empty would silently mean "not given" (the home folder, no script).
CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; }, "",
      "");
}

// Keeps the promise of a one-line error when a message has line breaks: "a\nb\n" becomes "a b",
// the last break turning into a space that is then trimmed.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Past what phones and desktop GPUs draw into: a 16384-pixel square already takes gigabytes.
constexpr int kMaxScreenSide = 8192;

// CLI11 keeps references to the variables bound below and writes to them during parse, so they
// must all live until parse returns.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  Options& o = result.options;
  CLI::App cli("Ropeswarm: swing on a rope, lead a swarm.", "ropeswarm");

  // Staging values for options whose absence must stay distinguishable. The 64-bit types let the
  // range checks run before level and workers are narrowed to int.
  std::int64_t frames = 0, level = 0, workers = 0;
  std::uint64_t seed = 0;
  double seconds = 0.0;
  cli.add_flag("--headless", o.headless, "No window, no audio device; fixed 1/60 s steps");
  cli.add_flag("--fixed-step", o.fixedStep,
               "Step 1/60 s of game time per frame in a window too (reproducible runs)");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                        ->type_name("N")
                        ->check(Whole<std::int64_t>(0, std::numeric_limits<std::int64_t>::max()));
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
                         ->type_name("S")
                         ->check(Seconds());
  auto* levelOpt =
      cli.add_option("--level", level, "Start at level N (sets the stored player level)")
          ->type_name("N")
          ->check(Whole<std::int64_t>(1, PlayerData::kMaxLevel));
  auto* seedOpt = cli.add_option("--seed", seed, "Seed every random source, for reproducible runs")
                      ->type_name("N")
                      ->check(Whole<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
  cli.add_option("--data-dir", o.dataDir, "Where the store, analytics and screenshots go")
      ->type_name("DIR")
      ->check(NotEmpty());
  cli.add_option("--content", o.contentDir, "Read the game content from DIR")
      ->type_name("DIR")
      ->check(NotEmpty());
  cli.add_option("--input", o.inputPath, "Scripted input: a JSON array of timed events")
      ->type_name("FILE")
      ->check(NotEmpty());
  cli.add_flag("--autoplay", o.autoplay,
               "A built-in bot presses start and plays level after level");
  cli.add_option("--trace", o.tracePath, "Write one JSON object per frame (JSON Lines)")
      ->type_name("FILE")
      ->check(NotEmpty());
  cli.add_option("--screenshot", o.screenshotPath, "Render the last frame to a PNG")
      ->type_name("FILE")
      ->check(NotEmpty());
  cli.add_option("--width", o.width, "Screen width in pixels")
      ->type_name("W")
      ->check(Whole<int>(1, kMaxScreenSide));
  cli.add_option("--height", o.height, "Screen height in pixels")
      ->type_name("H")
      ->check(Whole<int>(1, kMaxScreenSide));
  auto* workersOpt =
      cli.add_option("--workers", workers, "Worker threads for parallel jobs (0: all cores)")
          ->type_name("N")
          ->check(Whole<std::int64_t>(0, 1024));
  cli.add_flag("--stats", o.stats, "Print frame-time, draw-call and instance counts at exit");
  cli.add_flag("--debug-panel", o.debugPanel,
               "Open the debug options panel from the start (F1 toggles it in a window)");
  // No check is attached: the startup hook treats an empty name, like "Game", as the normal game.
  cli.add_option("--scene", o.scene, "Run the content scene Scenes/NAME instead of the game")
      ->type_name("NAME");
  cli.add_flag("--list-scenes", o.listScenes, "Print the names of the content scenes and exit");
  cli.add_option("--watch", o.watch, "Add these objects' world poses to each trace line")
      ->type_name("NAME,...")
      ->delimiter(',');
  cli.add_option("--dump", o.dumpPath, "Write the scene tree as JSON at exit")->type_name("FILE");
  cli.add_option("--controllers", o.controllers,
                 "Append alternate session controllers (class names) to every session")
      ->type_name("NAME,...")
      ->delimiter(',');
  cli.add_option("--image-effect", o.imageEffect,
                 "Run one screen image effect on --image, write --out, exit")
      ->type_name("NAME");
  cli.add_option("--image", o.imagePath, "The PNG --image-effect reads")->type_name("IN");
  cli.add_option("--out", o.imageOutPath, "The PNG --image-effect writes")->type_name("OUT");
  // The pairs are stored as typed; RunImageEffect splits them and refuses malformed or repeated
  // keys.
  cli.add_option("--effect-arg", o.effectArgs,
                 "key=value: an editor field of the effect (repeatable)")
      ->type_name("K=V");

  try {
    // Skips argv[0] as the program name, and throws for a help request as well as for errors.
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would end with status 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.exitStatus = 0;
    result.message = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitStatus = 2;
    result.message = "ropeswarm: " + OneLine(e.what());
    return result;
  }
  // count() tells "given" from "absent", so an explicit --frames 0 is stored while a missing
  // --frames leaves the field untouched. The casts to int can't lose anything, as the validators
  // cap workers at 1024 and level at PlayerData::kMaxLevel.
  if (framesOpt->count()) o.frames = frames;
  if (secondsOpt->count()) o.seconds = seconds;
  if (levelOpt->count()) o.level = static_cast<int>(level);
  if (seedOpt->count()) o.seed = seed;
  if (workersOpt->count()) o.workers = static_cast<int>(workers);
  for (const std::string& name : o.watch) {
    if (name.empty()) {
      result.exitStatus = 2;
      result.message = "ropeswarm: --watch: an empty object name";
      return result;
    }
  }
  // Copies the whole line, program name included, because the desktop main builds the arguments
  // for a restart in another scene from it.
  o.argv.assign(argv, argv + argc);
  return result;
}

// Meant for an exitStatus of 0 or more. Requested help goes to standard output so it can be piped,
// and errors go to standard error.
int ReportExit(const CommandLine& commandLine) {
  std::FILE* out = commandLine.exitStatus == 0 ? stdout : stderr;
  std::fprintf(out, "%s\n", commandLine.message.c_str());
  return commandLine.exitStatus;
}

}  // namespace app
