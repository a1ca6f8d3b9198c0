// The ropeswarm page's entry point. The page turns its query string into these arguments and
// calls main after the player's first tap; the browser then calls one frame per display refresh.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/game_controllers.h"
#include "app/game_registration.h"
#include "app/support/content_location.h"
#include "app/support/game_hooks.h"
#include "app/support/run_loop.h"

// The page's hooks (packaging/web/ropeswarm_pre.js), at global scope as emscripten wants them.
EM_JS(void, TellPageFirstFrame, (), {
  if (Module.rsFirstFrame) Module.rsFirstFrame();
});
EM_JS(void, TellPageFinished, (int status, const char* nextScene), {
  if (Module.rsFinished) Module.rsFinished(status, UTF8ToString(nextScene));
});

namespace {

app::RunLoop& Loop() {
  static app::RunLoop loop;
  return loop;
}

void NextFrame() {
  static bool first = true;
  if (Loop().Frame()) {
    if (first) {
      first = false;
      TellPageFirstFrame();
    }
    return;
  }
  emscripten_cancel_main_loop();
  const int status = Loop().Finish();
  const std::string& scene = app::SwitchToScene();
  TellPageFinished(status, scene.c_str());
}

int Fail(const std::string& error) {
  std::fprintf(stderr, "ropeswarm: %s\n", error.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
  if (commandLine.exitStatus >= 0) return app::ReportExit(commandLine);
  app::Options& options = commandLine.options;
  if (std::string error = app::LocateContent(options.contentDir); !error.empty())
    return Fail(error);
  if (std::string error = app::Prepare(options); !error.empty()) return Fail(error);
  if (std::string error = app::InstallGameControllers(options); !error.empty()) return Fail(error);
  app::RegisterGame(app::Hooks());
  Loop().SetHostPaced(true);
  if (const auto status = Loop().Start(options, app::Hooks())) return *status;
  // Frames at the display's rate; main never returns (its locals are not needed past Start).
  emscripten_set_main_loop(NextFrame, 0, 1);
  return 0;
}
