/*
 * Runs the app's loop inside the test process, with small hooks standing in for the game, and
 * checks its exit status, its trace and the runtime state it leaves behind. Frame count and pause
 * state live in the shared runtime, so a test that runs the loop more than once resets it in
 * between. The remaining tests check the choice of headless mode from the display settings and the
 * mapping of SDL events to pause and resume.
 */
#include <SDL.h>

#include "app/support/display_check.h"
#include "app/support/lifecycle_events.h"
#include "app/support/run_loop.h"
#include "app_fixture.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/random.h"

using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace {

app::Options Headless(std::int64_t frames) {
  app::Options o;
  o.headless = true;
  o.frames = frames;
  return o;
}

// A stand-in for the game: draws a random number each frame and reports it in the trace.
app::GameHooks RandomGame() {
  // Both values come from the global generator, so the trace depends on the seed and on the order
  // of the draws.
  app::GameHooks hooks;
  hooks.trace = [](app::TraceFrame& f) {
    f.progress = engine::Random::Global().Value();
    f.crowds = {engine::Random::Global().Range(0, 100)};
    if (f.frame == 10) f.outcome = "win";
  };
  return hooks;
}

}  // namespace

TEST_F(AppTest, TraceFollowsTheSeed) {
  // Resets the runtime first, so that runs differ only by seed and a later one does not carry on
  // from the state of the one before.
  auto runWithSeed = [&](std::uint64_t seed, const std::string& name) {
    engine::Runtime::Get().Reset();
    app::Options o = Headless(30);
    o.seed = seed;
    o.tracePath = Path(name);
    EXPECT_EQ(app::Run(o, RandomGame()), 0);
    return Read(o.tracePath);
  };
  const std::string a = runWithSeed(7, "a.jsonl");
  const std::string b = runWithSeed(7, "b.jsonl");
  const std::string c = runWithSeed(8, "c.jsonl");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  const auto lines = Lines(a);
  ASSERT_THAT(lines, SizeIs(30));
  // Index 9 is frame 10, the one frame that sets an outcome; the next line shows that it is not
  // carried over.
  EXPECT_NE(lines[9].find(R"("outcome":"win")"), std::string::npos);
  EXPECT_EQ(lines[10].find("outcome"), std::string::npos);
}

TEST_F(AppTest, RunAppliesTheInputScriptAndCallsTheHooksInOrder) {
  app::Options o = Headless(6);
  o.tracePath = Path("t.jsonl");
  o.autoplay = true;
  o.inputScript = engine::ParseInputScript(R"([{"frame": 2, "type": "down", "x": 1, "y": 2},
                                                {"frame": 4, "type": "up", "x": 1, "y": 2}])")
                      .entries;
  std::vector<std::string> calls;
  app::GameHooks hooks;
  hooks.startup = [&](const app::Options& given) {
    // -1 would show that the frame limit did not reach the hook.
    calls.push_back("startup " + std::to_string(given.frames.value_or(-1)));
    return std::string();
  };
  hooks.autoplay = [&] { calls.push_back("autoplay"); };
  hooks.trace = [&](app::TraceFrame& f) {
    f.crowds = {static_cast<int>(engine::Input::fingers().size())};
  };
  hooks.shutdown = [&] { calls.push_back("shutdown"); };
  EXPECT_EQ(app::Run(o, hooks), 0);
  EXPECT_THAT(calls, ElementsAre("startup 6", "autoplay", "shutdown"));
  // The text "crowds":[ is 10 characters long, so this picks the first digit of the list, the
  // number of fingers down in that frame. One digit is enough, as the script uses a single finger.
  std::string fingers;
  for (const auto& line : Lines(Read(o.tracePath)))
    fingers += line.substr(line.find("\"crowds\":[") + 10, 1);
  // Down at frame 2 and up at frame 4 take effect in those same frames, so only frames 2 and 3
  // show a finger.
  EXPECT_EQ(fingers, "011000");
  EXPECT_TRUE(engine::Application::isHeadless());
}

TEST_F(AppTest, RunStopsOnFramesSecondsOrQuit) {
  struct Case {
    app::Options options;
    std::int64_t frames;
  };
  app::Options seconds = Headless(1000);
  // Both limits are set and the earlier one wins: 1.0 s is reached at frame 60, long before frame
  // 1000.
  seconds.seconds = 1.0;
  // Zero is a real limit that ends the run before its first frame; only an unset value means no
  // limit.
  app::Options zero = Headless(0);
  Case cases[] = {{Headless(12), 12}, {seconds, 60}, {zero, 0}};
  for (const Case& c : cases) {
    engine::Runtime::Get().Reset();
    EXPECT_EQ(app::Run(c.options, {}), 0);
    EXPECT_EQ(engine::Time::frameCount(), c.frames);
  }

  engine::Runtime::Get().Reset();
  app::GameHooks quitter;
  quitter.startup = [](const app::Options&) {
    // The hook is added from startup, after the runtime has been reset. Quitting at the end of
    // frame 5 starts no sixth frame, so the count stays at 5.
    engine::Runtime::Get().AddHook(engine::Phase::EndOfFrame, [] {
      if (engine::Time::frameCount() == 5) engine::Application::Quit();
    });
    return std::string();
  };
  // Neither frames nor seconds is set, so Quit is the only thing that ends this run.
  app::Options endless;
  endless.headless = true;
  EXPECT_EQ(app::Run(endless, quitter), 0);
  EXPECT_EQ(engine::Time::frameCount(), 5);
}

TEST_F(AppTest, GameThatCannotStartFailsTheRunWithoutAFrame) {
  app::Options o = Headless(10);
  o.autoplay = true;
  bool autoplay = false, shutDown = false;
  app::GameHooks hooks;
  // A non-empty string from startup is the fault text and stops the run; an empty one means
  // success.
  hooks.startup = [](const app::Options&) { return std::string("scene \"X\": broken"); };
  hooks.autoplay = [&] { autoplay = true; };
  hooks.shutdown = [&] { shutDown = true; };
  EXPECT_EQ(app::Run(o, hooks), 2);
  EXPECT_EQ(engine::Time::frameCount(), 0);
  EXPECT_FALSE(autoplay);
  // Shutdown is called even though startup failed, so a partly started game gets its chance to
  // clean up. Autoplay is skipped.
  EXPECT_TRUE(shutDown);
}

TEST_F(AppTest, ScreenshotWithoutPixelsFailsTheRun) {
  // The null renderer stands in when no drawing surface can be made; here, a folder in the
  // way of the file makes the write fail whatever renderer runs.
  std::filesystem::create_directories(Path("shot.png"));
  app::Options o = Headless(1);
  o.screenshotPath = Path("shot.png");
  // The frame itself runs; the failed image write alone turns the status into 1.
  EXPECT_EQ(app::Run(o, {}), 1);
}

TEST(DisplayCheck, OnlyNoDriverAndNoDisplayMeansHeadless) {
  struct Case {
    const char* driver;
    const char* x11;
    const char* wayland;
    bool none;
  };
  // Empty strings count as unset, and any one of the three values being set is enough to rule out
  // forced headless mode.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true},      {"", "", "", true},
      {"offscreen", nullptr, nullptr, false}, {nullptr, ":0", nullptr, false},
      {nullptr, nullptr, "wayland-0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::NoDisplayAvailable(c.driver, c.x11, c.wayland), c.none)
        << (c.driver ? c.driver : "-") << " " << (c.x11 ? c.x11 : "-") << " "
        << (c.wayland ? c.wayland : "-");
  }
}

TEST_F(AppTest, FocusAndBackgroundEventsPauseAndResume) {
  // SDL window events share one type and are told apart by the inner event field, unlike the app
  // events built below.
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  auto app = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  struct Case {
    SDL_Event event;
    bool handled;
    bool pausedAfter;
  };
  // The order matters, because the paused state carries over from case to case: the move and key
  // events are not handled and must leave the pause set just before them in place.
  const Case cases[] = {
      {window(SDL_WINDOWEVENT_FOCUS_LOST), true, true},
      {window(SDL_WINDOWEVENT_FOCUS_GAINED), true, false},
      {window(SDL_WINDOWEVENT_MINIMIZED), true, true},
      {window(SDL_WINDOWEVENT_MOVED), false, true},
      {window(SDL_WINDOWEVENT_RESTORED), true, false},
      {app(SDL_APP_WILLENTERBACKGROUND), true, true},
      {app(SDL_KEYDOWN), false, true},
      {app(SDL_APP_DIDENTERFOREGROUND), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::HandleLifecycleEvent(c.event), c.handled);
    EXPECT_EQ(engine::Runtime::Get().applicationPaused(), c.pausedAfter);
  }
}
