// Whole game frames as the app runs them headless (the game scene from content on the null
// renderer, fixed 1/60 s steps): time per frame and heap allocations per frame (malloc as a
// whole, every thread), the physics step's counted apart from the rest of the frame.
// Behind the main menu and while running. Run:
//   taskset -c 12,13 build/release/bench/frame_alloc/bench_frame_alloc
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/crowd/alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "engine/platform/analytics.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/storage/device_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/session/boot/game_boot.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/player_view_controller.h"

namespace {

std::uint64_t physicsAllocations = 0;
std::uint64_t beforePhysics = 0;

void Step(int frames = 1) {
  for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
}

SessionData* Session() {
  Main* main = Main::Instance();
  return main ? main->GetGameData().sessionData() : nullptr;
}

bool StepUntil(bool (*done)(), int frames) {
  for (int i = 0; i < frames && !done(); ++i) Step();
  return done();
}

// The game on a fresh store and data folder, seed 1, as the headless app starts it; the
// physics step bracketed by two hooks that note the allocation count.
bool Boot() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("rs_bench_frame_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Application::setPersistentDataPath(dir.string());
  engine::Application::setContentPath(RS_CONTENT_DIR);
  engine::Application::setHeadless(true);
  if (!engine::DeviceStore::Open((dir / "store.db").string())) return false;
  engine::Random::Global().Seed(1);
  engine::Renderer::Install(std::make_unique<engine::NullRenderer>(540, 960));
  engine::Input::Install();
  engine::Input::SetScreenSize(540, 960);
  engine::UiSystem::Install();
  if (!GameBoot::Start(1)) return false;
  auto& runtime = engine::Runtime::Get();
  runtime.AddHook(
      engine::Phase::FixedStep, [] { beforePhysics = alloc_counter::Count(); }, -1);
  runtime.AddHook(
      engine::Phase::FixedStep,
      [] { physicsAllocations += alloc_counter::Count() - beforePhysics; }, 1);
  return true;
}

void Shutdown() {
  engine::Runtime::Get().Reset();
  engine::Time::setTimeScale(1.0f);
  engine::Input::Reset();
  ServiceLocator::Reset();
  MiniBus::Clear();
  engine::Resources::ClearCache();
  engine::platform::Analytics::Shutdown();
  engine::DeviceStore::Close();
}

bool MenuShown() {
  engine::GameObject* button = engine::Scene::Active().Find("StartButton");
  auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
  return b && b->IsInteractable();
}

bool Running() {
  SessionData* s = Session();
  return s && s->player && s->player->GetCharacterState() == CharacterState::Running;
}

void Measure(benchmark::State& state) {
  Step(60);  // warm: lists and pools at their size
  std::uint64_t frames = 0, total = 0;
  physicsAllocations = 0;
  for (auto _ : state) {
    alloc_counter::Arm();
    Step();
    total += alloc_counter::Disarm();
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["allocs_per_frame"] = static_cast<double>(total) / n;
  state.counters["physics_allocs_per_frame"] = static_cast<double>(physicsAllocations) / n;
  state.counters["other_allocs_per_frame"] = static_cast<double>(total - physicsAllocations) / n;
  if (!alloc_counter::Available()) state.SetLabel("allocation counts need a build without ASan");
}

void BM_MenuFrame(benchmark::State& state) {
  if (!Boot() || !StepUntil(MenuShown, 600)) {
    state.SkipWithError("the game did not reach its main menu");
    Shutdown();
    return;
  }
  Measure(state);
  Shutdown();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_RunningFrame(benchmark::State& state) {
  if (!Boot() || !StepUntil(MenuShown, 600)) {
    state.SkipWithError("the game did not reach its main menu");
    Shutdown();
    return;
  }
  engine::InputScriptEntry tap;
  tap.type = engine::InputScriptEntry::Type::Button;
  tap.name = "StartButton";
  engine::Input::Inject(tap);
  if (!StepUntil(Running, 600)) {
    state.SkipWithError("the player did not land and run");
    Shutdown();
    return;
  }
  // A second of the run along the course, as it comes.
  Measure(state);
  Shutdown();
}
BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
