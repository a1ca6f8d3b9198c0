#pragma once
#include <string>

#include "app/support/options.h"

namespace app {

struct CommandLine {
  Options options;
  // -1: go on and run. Otherwise exit at once with this status after printing `message`
  // (help on standard output; a one-line error on standard error, status 2).
  int exitStatus = -1;
  std::string message;
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// For a command line that ends the run at once: prints its message where it belongs and
// returns its exit status.
int ReportExit(const CommandLine& commandLine);

}  // namespace app
