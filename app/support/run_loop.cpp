/*
 * Drives a run from set-up to exit status: Start opens a display and installs the engine parts,
 * Frame paces and steps the runtime, and Finish writes the requested outputs and takes the parts
 * down again. All three work on one State object that Start creates and Finish destroys, so Frame
 * and Finish need a Start that returned no status. The stop flag and the next scene's name live
 * outside it as globals; Start clears both, and the scene name outlasts Finish so that the caller
 * can read it.
 */
#include "app/support/run_loop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/support/device_vibration.h"
#include "app/support/display_check.h"
#include "app/support/idle_pacer.h"
#include "app/support/lifecycle_events.h"
#include "app/support/run_stats.h"
#include "app/support/run_summary.h"
#include "app/support/scene_catalog.h"
#include "app/support/scene_probe.h"
#include "app/support/trace_writer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#if RS_DEBUG_PANEL
#include "engine/debug/panel/debug_panel.h"
#endif
#include "engine/input/input.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace app {
namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// The headless demo: about four levels of play.
constexpr std::int64_t kDemoFrames = 9000;
// Before the input module's own hook, so the events of a frame are seen in that frame.
constexpr int kEventPumpOrder = -2000;

// Atomic because a signal handler may set it at any moment. ShouldStop polls it, so a stop takes
// effect between frames and never cuts one short.
std::atomic<bool> gStopRequested{false};
std::string gSwitchToScene;

extern "C" void OnStopSignal(int) {
  gStopRequested = true;
}

struct Display {
  bool headless = true;
  bool gpu = false;
};

// Tries a window first, then an offscreen surface if a screenshot is wanted, and ends with the
// null renderer, so a renderer is installed on every path. The two answers are separate: an
// offscreen run is both headless and gpu, a windowed one only gpu.
Display OpenDisplay(const Options& o) {
  Display d;
  d.headless = o.headless;
  engine::GLRendererOptions ro;
  ro.width = o.width;
  ro.height = o.height;
  if (!d.headless && NoDisplayAvailable()) {
    std::fprintf(stderr, "no display: running headless\n");
    d.headless = true;
  }
  if (!d.headless) {
    std::string error;
    if (auto renderer = engine::GLRenderer::Create(ro, &error)) {
      engine::Renderer::Install(std::move(renderer));
      d.gpu = true;
      return d;
    }
    std::fprintf(stderr, "no display: running headless\n");
    d.headless = true;
  }
  if (!o.screenshotPath.empty()) {
    // A screenshot needs pixels: draw offscreen.
    ro.offscreen = true;
    std::string error;
    if (auto renderer = engine::GLRenderer::Create(ro, &error)) {
      engine::Renderer::Install(std::move(renderer));
      d.gpu = true;
      return d;
    }
    engine::Log::Error("--screenshot: no offscreen drawing surface: " + error);
  }
  engine::Renderer::Install(std::make_unique<engine::NullRenderer>(o.width, o.height));
  return d;
}

// Without --seed every launch plays differently; the seed is logged so that a run can be
// replayed.
std::uint64_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  // The random bits enter above bit 31 and the mask keeps 48 bits, so the seed stays below 2^48,
  // at most 15 decimal digits to type after --seed.
  return (ticks ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32)) & 0xFFFFFFFFFFFFull;
}

void ApplyEngineOptions(const Options& o) {
  const std::uint64_t seed = o.seed ? *o.seed : ClockSeed();
  engine::Random::Global().Seed(seed);
  if (!o.dataDir.empty()) {
    engine::Application::setPersistentDataPath(o.dataDir);
    if (!engine::Log::SetFileFolder(o.dataDir)) {
      engine::Log::Warning("cannot open the log file in " + o.dataDir);
    }
  }
  // Comes after the log folder is set, so that the seed can reach the log file there too.
  if (!o.seed) {
    engine::Log::Info("random seed " + std::to_string(seed) + " (replay with --seed " +
                      std::to_string(seed) + ")");
  }
  if (o.workers) engine::Jobs::SetWorkerCount(*o.workers);
}

// The panel is part of every build that has it and draws only when shown.
void InstallDebugPanel(const Options& o, const Display& d) {
#if RS_DEBUG_PANEL
  if (d.gpu) {
    engine::DebugPanel::Install(o.debugPanel);
  } else if (o.debugPanel) {
    engine::Log::Warning("--debug-panel: no drawing surface (headless runs need --screenshot)");
  }
#else
  (void)d;
  if (o.debugPanel) engine::Log::Warning("--debug-panel: this build has no debug panel");
#endif
}

void UninstallDebugPanel() {
#if RS_DEBUG_PANEL
  engine::DebugPanel::Uninstall();
#endif
}

// Asked before each frame with the count already run: --frames 0 runs none, --frames 1 stops at
// the second call. When both limits are given, the first one reached ends the run.
bool ShouldStop(const Options& o, std::int64_t framesRun) {
  if (gStopRequested || engine::Application::quitRequested()) return true;
  if (o.frames && framesRun >= *o.frames) return true;
  // A little slack so that 60 steps of 1/60 s make one second.
  if (o.seconds && static_cast<double>(engine::Time::time()) + 1e-5 >= *o.seconds) return true;
  return false;
}

}  // namespace

void RequestStop() {
  gStopRequested = true;
}

const std::string& SwitchToScene() {
  return gSwitchToScene;
}

namespace {

bool WriteDump(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string text = DumpText(engine::Runtime::Get().scene());
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closed before the stream is tested, because a full disk may show only when the buffered text
  // is flushed.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

struct RunLoop::State {
  Options o;
  GameHooks hooks;
  Display display;
  bool demo = false;
  bool sceneRun = false;
  // For this id and the next, 0 means not registered; teardown removes only what has a nonzero id.
  int eventListener = 0;
  int pumpHook = 0;
  TraceWriter trace;
  // The handlers found when Start took over SIGINT and SIGTERM, kept for Finish to put back.
  void (*previousInt)(int) = nullptr;
  void (*previousTerm)(int) = nullptr;
  using Clock = std::chrono::steady_clock;
  RunStats stats;
  RunSummary summary;
  std::int64_t framesRun = 0;
  // Start of the last stepped frame, from which the next dt is measured. Calls that skip a frame
  // leave it alone.
  Clock::time_point lastStart;
  Clock::time_point runStart;
  IdlePacer pacer;
};

// Defined here, where State is complete: the header only declares it, and unique_ptr cannot delete
// an incomplete type.
RunLoop::RunLoop() = default;
RunLoop::~RunLoop() = default;

// The display is opened early because its outcome decides the rest: a run that asked for a window
// but got none is headless from here on and may even become the demo. When the startup hook
// reports a fault, the set-up is undone here and 2 is returned.
std::optional<int> RunLoop::Start(const Options& given, const GameHooks& hooks) {
  s_ = std::make_unique<State>();
  State& s = *s_;
  s.hooks = hooks;
  // A stop or quit request left by an earlier run in this process would end this one before its
  // first frame.
  gStopRequested = false;
  gSwitchToScene.clear();
  engine::Application::ClearQuitRequest();
  ApplyEngineOptions(given);

  s.display = OpenDisplay(given);
  const Display& display = s.display;
  engine::Application::setHeadless(display.headless);

  // Headless with nothing to do (no input, no bot, no end): the demo. The bot plays the
  // levels for a fixed stretch of game time and each outcome is printed.
  s.o = given;
  // The run's own copy: the demo changes autoplay and frames in it, while the caller's options
  // stay as given.
  Options& o = s.o;
  s.demo = display.headless && !o.frames && !o.seconds && o.inputScript.empty() && !o.autoplay;
  if (s.demo) {
    o.autoplay = true;
    // 9000 frames of 1/60 s each, printed below as 150 s.
    o.frames = kDemoFrames;
    std::printf("headless demo: the bot plays for %lld frames (%.0f s of game time)\n",
                static_cast<long long>(kDemoFrames), static_cast<double>(kDemoFrames) * kFixedStep);
  }

  engine::Input::Install();
  if (display.headless) {
    engine::Input::SetScreenSize(o.width, o.height);
  } else {
    engine::Input::SetScreenSize(engine::Window::width(), engine::Window::height());
  }
  engine::Input::SetScript(o.inputScript);
  InstallDebugPanel(o, display);

  if (!display.headless) {
    // The answer of HandleLifecycleEvent is ignored, so input gets the lifecycle events as well.
    s.eventListener = engine::Window::AddEventListener([](const SDL_Event& e) {
      HandleLifecycleEvent(e);
      engine::Input::HandleSdlEvent(e);
    });
    s.pumpHook = engine::Runtime::Get().AddHook(
        engine::Phase::Input, [] { engine::Window::PollEvents(); }, kEventPumpOrder);
    InstallDeviceVibration();
  }

  if (!o.tracePath.empty() && !s.trace.Open(o.tracePath)) {
    engine::Log::Error("--trace: cannot write " + o.tracePath);
  }

  std::string startupFault;
  if (s.hooks.startup) {
    startupFault = s.hooks.startup(o);
  } else {
    engine::Log::Info("no game is connected to the app: running an empty scene");
  }
  // The shutdown hook runs even though startup failed, so it has to cope with a half-built game.
  // The signal handlers are not yet replaced at this point and need no restoring.
  if (!startupFault.empty()) {
    std::fprintf(stderr, "ropeswarm: %s\n", startupFault.c_str());
    if (s.hooks.shutdown) s.hooks.shutdown();
    if (s.pumpHook) engine::Runtime::Get().RemoveHook(s.pumpHook);
    if (s.eventListener) engine::Window::RemoveEventListener(s.eventListener);
    UninstallDeviceVibration();
    UninstallDebugPanel();
    if (display.gpu) engine::Renderer::Install(nullptr);
    s_.reset();
    return 2;
  }
  // Decides who describes a trace frame: a content scene gives just its name, while the game fills
  // the frame through its trace hook.
  s.sceneRun = !o.scene.empty() && o.scene != "Game";
  if (o.autoplay) {
    if (s.hooks.autoplay) {
      s.hooks.autoplay();
    } else {
      engine::Log::Warning("--autoplay: no bot is connected to the app");
    }
  }

  s.previousInt = std::signal(SIGINT, OnStopSignal);
  s.previousTerm = std::signal(SIGTERM, OnStopSignal);
  s.lastStart = State::Clock::now();
  s.runStart = s.lastStart;
  return std::nullopt;
}

// Also answers true when it skipped an idle frame, so calls are not frames; framesRun counts the
// steps really made.
bool RunLoop::Frame() {
  using Clock = State::Clock;
  State& s = *s_;
  const Options& o = s.o;
  const Display& display = s.display;
  if (ShouldStop(o, s.framesRun)) return false;
  if (!display.headless) {
    const bool idle =
        engine::Runtime::Get().applicationPaused() || (s.hooks.idle && s.hooks.idle());
    const double now = std::chrono::duration<double>(Clock::now() - s.runStart).count();
    // A frame that is not due ends the call early. The wait below is cut to whole milliseconds
    // plus one, so 16.7 ms becomes 17 and does not run out just before the frame is due.
    if (!s.pacer.ShouldStep(idle, now)) {
      // SDL_PollEvent with a null argument only tells whether an event is waiting and leaves it
      // queued, so the pump of the next stepped frame still gets it.
      if (hostPaced_) {
        // The host calls again at its own rate; events are seen when the next frame runs.
        if (SDL_PollEvent(nullptr)) s.pacer.NoteEvent(now);
        return true;
      }
      // Sleeps in the window system until an event comes or the next idle frame is due.
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(s.pacer.WaitSeconds(now) * 1000.0) + 1)) {
        // Reads the clock again, since now dates from before the wait.
        s.pacer.NoteEvent(std::chrono::duration<double>(Clock::now() - s.runStart).count());
      }
      return true;
    }
  }
  const Clock::time_point start = Clock::now();
  // The first frame keeps this value, as lastStart then dates from Start and not from a frame.
  // Later windowed frames are clamped to 0.0001 to 0.1 s, so a stall of 3 s moves the game by 0.1
  // s.
  float dt = kFixedStep;
  if (!display.headless && !o.fixedStep && s.framesRun > 0) {
    // Real time, but a stall (a debugger, a dragged window) is not allowed to jump the game.
    dt = std::clamp(std::chrono::duration<float>(start - s.lastStart).count(), 1e-4f, 0.1f);
  }
  s.lastStart = start;
  engine::Runtime::Get().StepFrame(dt);
  ++s.framesRun;
  // Timed around the step alone, which keeps idle waits and trace writing out of the --stats
  // figures.
  s.stats.AddFrame(std::chrono::duration<double>(Clock::now() - start).count(),
                   engine::Renderer::Get().lastFrameStats());
  // Leaves before the trace block, so the frame that saw F2 is stepped and counted but neither
  // traced nor summarised.
  if (!display.headless && engine::Input::GetKeyDown("f2")) {
    // The next content scene: the app restarts in it (see main()).
    gSwitchToScene = NextScene(o.scene.empty() ? "Game" : o.scene);
    return false;
  }
  if (s.trace.isOpen() || s.demo || display.headless) {
    TraceFrame frame;
    frame.frame = engine::Time::frameCount();
    frame.time = engine::Time::time();
    frame.timeScale = engine::Time::timeScale();
    if (s.sceneRun) {
      frame.scene = o.scene;
    } else if (s.hooks.trace) {
      s.hooks.trace(frame);
    }
    if (!o.watch.empty()) frame.watch = WatchText(engine::Runtime::Get().scene(), o.watch);
    if (s.trace.isOpen()) s.trace.Write(frame);
    s.summary.Add(frame);
    if (s.demo && frame.outcome) {
      std::printf("level %d: %s at %.1f s, crowd %d\n", frame.level.value_or(0),
                  frame.outcome->c_str(), static_cast<double>(frame.time),
                  frame.crowds.empty() ? 0 : frame.crowds.front());
      // Output to a pipe is usually held back in blocks; flushing shows each result as it happens.
      std::fflush(stdout);
    }
  }
  return true;
}

// The screenshot and the dump come before the shutdown hook, while the renderer and the scene
// still hold the last frame. A failed output sets the status to 1 but does not cut the teardown
// short.
int RunLoop::Finish() {
  State& s = *s_;
  const Options& o = s.o;
  const Display& display = s.display;
  // Restored first, so a signal during the teardown acts as it did before the run.
  std::signal(SIGINT, s.previousInt);
  std::signal(SIGTERM, s.previousTerm);

  int status = 0;
  if (!o.screenshotPath.empty() && !engine::Renderer::Get().SaveScreenshot(o.screenshotPath)) {
    std::fprintf(stderr, "ropeswarm: --screenshot: could not write %s\n", o.screenshotPath.c_str());
    status = 1;
  }
  if (!o.dumpPath.empty() && !WriteDump(o.dumpPath)) {
    std::fprintf(stderr, "ropeswarm: --dump: could not write %s\n", o.dumpPath.c_str());
    status = 1;
  }
  if (o.stats) std::fputs(s.stats.Report().c_str(), stdout);
  if (display.headless || hostPaced_) {
    std::printf("%s\n", s.summary.Line(s.framesRun, engine::Time::time()).c_str());
  }
  if (s.hooks.shutdown) s.hooks.shutdown();
  if (!s.trace.Close()) {
    std::fprintf(stderr, "ropeswarm: --trace: could not write %s\n", o.tracePath.c_str());
    status = 1;
  }

  if (s.pumpHook) engine::Runtime::Get().RemoveHook(s.pumpHook);
  if (s.eventListener) engine::Window::RemoveEventListener(s.eventListener);
  UninstallDeviceVibration();
  UninstallDebugPanel();
  // GL objects are freed while their context lives. The window itself goes with the process:
  // closing it would unload the GL driver and hide the driver's own allocations (which the
  // leak checker of sanitizer builds is told to ignore) behind an unknown module.
  if (display.gpu) engine::Renderer::Install(nullptr);
  std::fflush(stdout);
  s_.reset();
  return status;
}

int Run(const Options& options, const GameHooks& hooks) {
  RunLoop loop;
  // A status from Start means it has already destroyed its State, so Finish must not follow.
  if (const std::optional<int> status = loop.Start(options, hooks)) return *status;
  while (loop.Frame()) {
  }
  return loop.Finish();
}

}  // namespace app
