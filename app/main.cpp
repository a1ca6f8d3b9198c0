// The ropeswarm executable: flags, then the game loop.
#include <cstdio>

#include "app/command_line.h"
#include "app/game_registration.h"
#include "app/support/game_hooks.h"
#include "app/support/run_loop.h"

// Mesa keeps a few driver-lifetime allocations that the leak checker of sanitizer builds would
// report at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:"
         "llvmpipe\n"
         "leak:libdrm\nleak:libglapi\nleak:libSDL2\n";
}

int main(int argc, char** argv) {
  app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (commandLine.exitStatus >= 0) {
    std::FILE* out = commandLine.exitStatus == 0 ? stdout : stderr;
    std::fprintf(out, "%s\n", commandLine.message.c_str());
    return commandLine.exitStatus;
  }
  if (const std::string error = app::Prepare(commandLine.options); !error.empty()) {
    std::fprintf(stderr, "ropeswarm: %s\n", error.c_str());
    return 2;
  }
  app::RegisterGame(app::Hooks());
  return app::Run(commandLine.options, app::Hooks());
}
