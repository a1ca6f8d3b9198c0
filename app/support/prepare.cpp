/*
 * Vets the options in a fixed order and stops at the first fault, which it returns as text.
 * Several checks also act: they fill inputScript, create folders and empty the trace and dump
 * files. A fault found late, such as an unknown scene, therefore leaves the earlier effects in
 * place, with the trace file already emptied.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/support/options.h"
#include "app/support/scene_catalog.h"

namespace app {

std::string Prepare(Options& options) {
  namespace fs = std::filesystem;
  if (!options.tracePath.empty() && !options.screenshotPath.empty()) {
    // Before the trace's probe empties the file.
    std::error_code ec;
    // Makes the path absolute and follows links as far as it exists, so two spellings of one file
    // compare equal: out/../a.png and a.png.
    auto resolved = [&ec](const std::string& path) {
      return fs::weakly_canonical(fs::absolute(path, ec), ec);
    };
    if (resolved(options.tracePath) == resolved(options.screenshotPath)) {
      return "--trace and --screenshot name the same file \"" + options.screenshotPath + "\"";
    }
  }
  if (!options.inputPath.empty()) {
    engine::InputScript script = engine::ReadInputScript(options.inputPath);
    if (!script.ok()) return "--input: " + script.error;
    options.inputScript = std::move(script.entries);
  }
  if (!options.dataDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.dataDir, ec);
    if (ec || !fs::is_directory(options.dataDir, ec)) {
      return "--data-dir: cannot use \"" + options.dataDir + "\" as a folder" +
             (ec ? ": " + ec.message() : std::string());
    }
  }
  if (!options.tracePath.empty()) {
    std::error_code ec;
    if (fs::is_directory(options.tracePath, ec)) {
      return "--trace: \"" + options.tracePath + "\" is a folder";
    }
    // Opening for writing is the test itself: it creates a missing file and cuts an existing one
    // to zero length.
    std::ofstream probe(options.tracePath, std::ios::binary | std::ios::trunc);
    if (!probe) return "--trace: cannot write \"" + options.tracePath + "\"";
  }
  if (!options.scene.empty()) {
    if (std::string fault = CheckScene(options.scene); !fault.empty()) return fault;
  }
  if (!options.dumpPath.empty()) {
    std::error_code ec;
    if (fs::is_directory(options.dumpPath, ec)) {
      return "--dump: \"" + options.dumpPath + "\" is a folder";
    }
    std::ofstream probe(options.dumpPath, std::ios::binary | std::ios::trunc);
    if (!probe) return "--dump: cannot write \"" + options.dumpPath + "\"";
  }
  if (!options.screenshotPath.empty()) {
    std::error_code ec;
    if (fs::is_directory(options.screenshotPath, ec)) {
      return "--screenshot: \"" + options.screenshotPath + "\" is a folder";
    }
    // Made and checked now, not after a long run.
    const fs::path parent = fs::absolute(options.screenshotPath, ec).parent_path();
    if (!ec) fs::create_directories(parent, ec);
    // access asks for write permission, which create_directories does not test when the folder
    // already exists.
    if (ec || !fs::is_directory(parent, ec) || ::access(parent.c_str(), W_OK) != 0) {
      return "--screenshot: cannot write into the folder \"" + parent.string() + "\"";
    }
  }
  return {};
}

}  // namespace app
