/*
 * Turns fuzz input into an argument list, runs the command-line parser on it and checks the
 * promises its result must keep. An empty return means they all held; otherwise the text says
 * which was broken. Refusals and help are judged by their message, accepted options by their
 * ranges.
 */
#include <algorithm>
#include <cmath>

#include "app/command_line.h"
#include "fuzz/entry_checks.h"
#include "fuzz/fuzz_entries.h"
#include "game/session/data/player_data.h"

namespace fuzz {

std::string CommandLine(std::string_view input) {
  // Arguments are C strings: the NUL bytes of the input separate them.
  std::vector<std::string> args = {"ropeswarm"};
  // Empty input skips the loop, leaving just the program name.
  std::size_t start = input.empty() ? 1 : 0;
  while (start <= input.size() && args.size() < 64) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.emplace_back(input.substr(start, end - start));
    // Steps over the NUL, so input ending in one yields a final empty argument.
    start = end + 1;
  }
  // Filled only once args is complete, since growing that vector could move the strings and leave
  // these pointers dangling.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  const app::CommandLine parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (parsed.exitStatus == 2) {
    if (parsed.message.rfind("ropeswarm: ", 0) != 0 || !OneLine(parsed.message)) {
      return "a refusal that is not one line naming the program: " + parsed.message.substr(0, 200);
    }
    return {};
  }
  if (parsed.exitStatus == 0) return parsed.message.empty() ? "help without a text" : "";
  if (parsed.exitStatus != -1) return "exit status " + std::to_string(parsed.exitStatus);

  const app::Options& o = parsed.options;
  if (o.width < 1 || o.width > 8192 || o.height < 1 || o.height > 8192) {
    return "an accepted screen of " + std::to_string(o.width) + " x " + std::to_string(o.height);
  }
  if (o.frames && *o.frames < 0) return "an accepted negative frame count";
  // NaN compares false with 0.0, so it needs the isfinite test.
  if (o.seconds && (!std::isfinite(*o.seconds) || *o.seconds < 0.0)) {
    return "an accepted run time that is not a time";
  }
  if (o.level && (*o.level < 1 || *o.level > PlayerData::kMaxLevel)) {
    return "an accepted level " + std::to_string(*o.level);
  }
  if (o.workers && (*o.workers < 0 || *o.workers > 1024)) {
    return "an accepted worker count " + std::to_string(*o.workers);
  }
  for (const auto& name : o.watch) {
    if (name.empty()) return "an accepted empty --watch name";
  }
  return {};
}

}  // namespace fuzz
