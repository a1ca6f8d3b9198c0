// The ropeswarm executable: flags, then the game loop.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_controllers.h"
#include "app/game_registration.h"
#include "app/support/content_location.h"
#include "app/image_effect_command.h"
#include "app/support/game_hooks.h"
#include "app/support/run_loop.h"
#include "app/support/scene_catalog.h"

// Mesa keeps a few driver-lifetime allocations that the leak checker of sanitizer builds would
// report at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:"
         "llvmpipe\n"
         "leak:libdrm\nleak:libglapi\nleak:libSDL2\n";
}

// Sanitizer builds: GCC 12's runtime mistakes some dynamic TLS blocks of the GL driver's
// threads for an old glibc layout, and the leak checker then crashes at exit.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
  app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (commandLine.exitStatus >= 0) return app::ReportExit(commandLine);
  if (const std::string error = app::LocateContent(commandLine.options.contentDir);
      !error.empty()) {
    std::fprintf(stderr, "ropeswarm: %s\n", error.c_str());
    return 2;
  }
  if (commandLine.options.listScenes) {
    for (const std::string& name : app::SceneNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (const app::Options& o = commandLine.options; !o.imageEffect.empty()) {
    return app::RunImageEffect({o.imageEffect, o.imagePath, o.imageOutPath, o.effectArgs});
  }
  if (const std::string error = app::Prepare(commandLine.options); !error.empty()) {
    std::fprintf(stderr, "ropeswarm: %s\n", error.c_str());
    return 2;
  }
  if (const std::string error = app::InstallGameControllers(commandLine.options); !error.empty()) {
    std::fprintf(stderr, "ropeswarm: %s\n", error.c_str());
    return 2;
  }
  app::RegisterGame(app::Hooks());
  const int status = app::Run(commandLine.options, app::Hooks());
  if (!app::SwitchToScene().empty()) {
    // A fresh process for the next scene: every service and pool starts as at launch.
    std::vector<std::string> args = app::WithScene(commandLine.options.argv, app::SwitchToScene());
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::fflush(nullptr);
    execv("/proc/self/exe", raw.data());
    std::fprintf(stderr, "ropeswarm: cannot restart in scene %s\n", app::SwitchToScene().c_str());
  }
  return status;
}
