#pragma once
#include <unistd.h>
// Runs the built ropeswarm executable headless and reads back its trace.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace scenario {

struct Run {
  int exitStatus = -1;
  std::vector<nlohmann::json> trace;
  std::string traceText;
  std::string dataDir;
};

// Per process: test runs of other checkouts on the same machine use the same names.
inline std::string TempDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("rs_scenario_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string WriteFile(const std::string& dir, const std::string& name,
                             const std::string& text) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// `args` are extra flags; --headless, --data-dir and --trace are added. A `dataDir` that is
// given is kept (to chain runs on one store).
inline Run RunApp(const std::string& name, const std::string& args, std::string dataDir = "") {
  Run run;
  const std::string work = TempDir(name);
  run.dataDir = dataDir.empty() ? work + "/data" : dataDir;
  const std::string tracePath = work + "/trace.jsonl";
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                          RS_BINARY_DIR + "/app/ropeswarm --headless --data-dir '" + run.dataDir +
                          "' --trace '" + tracePath + "' " + args + " > '" + work +
                          "/out.txt' 2>&1";
  const int status = std::system(cmd.c_str());
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(tracePath);
  std::string line;
  while (std::getline(in, line)) {
    run.traceText += line + "\n";
    run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return run;
}

// The first frame whose field `key` equals `value`, or -1.
inline long FirstFrameWhere(const Run& run, const std::string& key, const nlohmann::json& value) {
  for (const auto& line : run.trace) {
    if (line.contains(key) && line[key] == value) return line["frame"].get<long>();
  }
  return -1;
}

// Outcomes in trace order, with the level each was reached on.
inline std::vector<std::pair<int, std::string>> Outcomes(const Run& run) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& line : run.trace) {
    if (line.contains("outcome"))
      out.emplace_back(line["level"].get<int>(), line["outcome"].get<std::string>());
  }
  return out;
}

}  // namespace scenario
