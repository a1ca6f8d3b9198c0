// A whole game frame (every controller, the UI, the null renderer's submission) with the
// player's crowd standing behind the main menu, grown as a player grows it: the space key
// adds five clones a frame. Each size is grown on top of the last and left to settle for ten
// seconds of game time before its frames are timed, so the crowd is packed as the idle game
// packs it. Run (two cores, as on a phone):
//   RS_WORKERS=2 taskset -c 12,13 build/release/bench/game_frame/bench_game_frame
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "engine/platform/analytics.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/storage/device_store.h"
#include "engine/ui/ui_system.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/session/boot/game_boot.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/player_view_controller.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 600;

// The shipped game in process, headless, on a fresh store: one per benchmark process, grown
// from one benchmark to the next.
class Game {
 public:
  static Game& Get() {
    static Game game;
    return game;
  }
  ~Game() {
    engine::Runtime::Get().Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::platform::Analytics::Shutdown();
    engine::DeviceStore::Close();
    std::filesystem::remove_all(dir_);
  }

  bool ok() const { return ok_; }
  static void Step() { engine::Runtime::Get().StepFrame(kDt); }

  static SessionData* Session() {
    Main* main = Main::Instance();
    return main ? main->GetGameData().sessionData() : nullptr;
  }
  static std::size_t PlayerClones() {
    const SessionData* s = Session();
    return s && s->player ? s->player->clones.size() : 0;
  }

  // Taps space (five clones a tap) until the player's crowd has `count` clones, then lets it
  // settle. False when the game left the main menu or stopped growing.
  bool GrowTo(std::size_t count) {
    int idle = 0;
    while (PlayerClones() < count) {
      const std::size_t before = PlayerClones();
      engine::InputScriptEntry tap;
      tap.type = engine::InputScriptEntry::Type::Key;
      tap.key = "space";
      engine::Input::Inject(tap);
      Step();
      idle = PlayerClones() == before ? idle + 1 : 0;
      if (idle > 10 || !Session() || Session()->state() != SessionState::START) return false;
    }
    for (int f = 0; f < kSettleFrames; ++f) Step();
    return Session() && Session()->state() == SessionState::START;
  }

 private:
  Game() {
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_game_frame_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Application::setPersistentDataPath(dir_.string());
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Application::setHeadless(true);
    Dbg::isLoggable = false;
    if (!engine::DeviceStore::Open((dir_ / "store.db").string())) return;
    engine::Random::Global().Seed(1);
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(540, 960));
    engine::Input::Install();
    engine::Input::SetScreenSize(540, 960);
    engine::UiSystem::Install();
    if (!GameBoot::Start(1)) return;
    // The first session is built on the first frames; its starting crowd spawns over a few.
    for (int f = 0; f < 60; ++f) Step();
    ok_ = Session() && Session()->state() == SessionState::START;
  }

  std::filesystem::path dir_;
  bool ok_ = false;
};

// ms per whole frame with the player's crowd at range(0) clones behind the main menu.
void BM_GameFrameBehindMenu(benchmark::State& state) {
  const char* w = std::getenv("RS_WORKERS");
  engine::Jobs::SetWorkerCount(w ? std::atoi(w) : 0);
  Game& game = Game::Get();
  if (!game.ok()) {
    state.SkipWithError("the game did not reach its main menu");
    return;
  }
  if (!game.GrowTo(static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the crowd could not be grown behind the menu");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Game::Step();
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["frame_ms"] = total / static_cast<double>(state.iterations());
  state.counters["clones"] = static_cast<double>(Game::PlayerClones());
  state.counters["workers"] = engine::Jobs::workerCount();
}

}  // namespace

// In this order: each size grows the crowd of the one before.
BENCHMARK(BM_GameFrameBehindMenu)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->ArgName("clones")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
