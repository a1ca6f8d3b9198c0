// The whole crowd step as the game runs it, CloneController::Execute, for a running player
// crowd among obstacles beside an enemy crowd, with the sphere-cast batch (which includes
// bringing moved colliders up to date) timed apart. Run (two cores, as on a phone):
//   RS_WORKERS=2 taskset -c 2,3 build/perf-rel/bench/crowd_step/bench_crowd_step
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/crowd/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/session/crowd/clone_controller.h"
#include "game/session/data/game_data.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"

using engine::Quat;
using engine::Vec3;

namespace {
double castNanoseconds = 0, passNanoseconds = 0;
std::uint64_t castAllocations = 0;
double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// Physics::SphereCastBatch and the FlockPass steps the controller calls, timed (see
// CMakeLists.txt): the snapshot's finish and the steering. The snapshot of the poses already
// cached happens in the controller's gather loop, counted in the step only.
extern "C" {
void __real__ZN6engine7Physics15SphereCastBatchERKSt6vectorINS_17SphereCastCommandESaIS2_EERS1_INS_10RaycastHitESaIS7_EEm(
    const std::vector<engine::SphereCastCommand>& commands,
    std::vector<engine::RaycastHit>& results, std::size_t per);
void __wrap__ZN6engine7Physics15SphereCastBatchERKSt6vectorINS_17SphereCastCommandESaIS2_EERS1_INS_10RaycastHitESaIS7_EEm(
    const std::vector<engine::SphereCastCommand>& commands,
    std::vector<engine::RaycastHit>& results, std::size_t per) {
  const std::uint64_t before = alloc_counter::Count();
  const auto t0 = std::chrono::steady_clock::now();
  __real__ZN6engine7Physics15SphereCastBatchERKSt6vectorINS_17SphereCastCommandESaIS2_EERS1_INS_10RaycastHitESaIS7_EEm(
      commands, results, per);
  castNanoseconds += Since(t0);
  castAllocations += alloc_counter::Count() - before;
}
void __real__ZN9FlockPass14FinishSnapshotERKSt6vectorIPN6engine9TransformESaIS3_EE(
    FlockPass* pass, const std::vector<engine::Transform*>& clones);
void __wrap__ZN9FlockPass14FinishSnapshotERKSt6vectorIPN6engine9TransformESaIS3_EE(
    FlockPass* pass, const std::vector<engine::Transform*>& clones) {
  const auto t0 = std::chrono::steady_clock::now();
  __real__ZN9FlockPass14FinishSnapshotERKSt6vectorIPN6engine9TransformESaIS3_EE(pass, clones);
  passNanoseconds += Since(t0);
}
void __real__ZN9FlockPass5SteerE11FlockingJobRSt6vectorIN3glm3vecILi3EfLNS2_9qualifierE0EEESaIS5_EERKS1_IPN6engine9TransformESaISB_EEPKPS5_(
    FlockPass* pass, FlockingJob job, std::vector<Vec3>& velocities,
    const std::vector<engine::Transform*>& clones, Vec3* const* velocityCopies);
void __wrap__ZN9FlockPass5SteerE11FlockingJobRSt6vectorIN3glm3vecILi3EfLNS2_9qualifierE0EEESaIS5_EERKS1_IPN6engine9TransformESaISB_EEPKPS5_(
    FlockPass* pass, FlockingJob job, std::vector<Vec3>& velocities,
    const std::vector<engine::Transform*>& clones, Vec3* const* velocityCopies) {
  const auto t0 = std::chrono::steady_clock::now();
  __real__ZN9FlockPass5SteerE11FlockingJobRSt6vectorIN3glm3vecILi3EfLNS2_9qualifierE0EEESaIS5_EERKS1_IPN6engine9TransformESaISB_EEPKPS5_(
      pass, job, velocities, clones, velocityCopies);
  passNanoseconds += Since(t0);
}
}

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerRestore = 30;

// A level strip with ground and obstacles, a player crowd running at 12 units per second (it
// stays put; only the cast length follows the speed, so the scene stays the same from frame
// to frame) and an enemy crowd beside it: near enough that the casts' searches reach into
// it, too far for any cast to hit, so no clone dies and every frame sees the same crowds.
struct StepFixture {
  GameData data;
  std::unique_ptr<CloneController> controller;
  std::vector<CloneViewController*> clones;
  std::vector<Vec3> savedPositions, savedVelocities;
  std::vector<Quat> savedRotations;
  int frame = 0;

  StepFixture(int n, bool enemyStepped) {
    engine::Runtime::Get().Reset();
    auto& scene = engine::Runtime::Get().scene();
    engine::Random rng(5);
    data.setSessionData(std::make_unique<SessionData>());
    SessionData& session = *data.sessionData();
    session.setState(SessionState::PLAY);

    auto* ground = scene.CreateObject("Ground");
    ground->setLayer(engine::Layers::NameToLayer("Ground"));
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->setSize({1000, 1, 1000});
    const float radius = std::sqrt(static_cast<float>(n) / (engine::kPi * 0.5f));
    for (int i = 0; i < 40; ++i) {
      // Ahead of the crowd's front, where the course puts them.
      auto* box = scene.CreateObject("Obstacle");
      box->setLayer(engine::Layers::NameToLayer("Obstacle"));
      box->transform().setPosition(
          {rng.Range(-radius, radius), 1, radius + 6.0f + rng.Range(0.0f, 60.0f)});
      box->AddComponent<engine::BoxCollider>()->setSize({2, 2, 2});
    }

    auto* player = scene.CreateObject("Player")->AddComponent<PlayerViewController>();
    player->gameElementType = GameElementType::PLAYER;
    player->characterState = CharacterState::Running;
    player->agent().velocity = Vec3(0, 0, 12);
    session.player = player;
    session.characters.push_back(player);
    auto* enemy = scene.CreateObject("Enemy")->AddComponent<CharacterViewController>();
    enemy->gameElementType = GameElementType::ENEMY;
    enemy->transform().setPosition({2.0f * radius + 8.0f, 0, 0});
    if (enemyStepped) session.characters.push_back(enemy);

    engine::GameObject* pool = scene.CreateObject("Pool");
    auto spawn = [&](CharacterViewController* leader, const char* layer, Vec3 centre) {
      for (int i = 0; i < n; ++i) {
        const float a = rng.Range(0.0f, 6.2831853f), r = radius * std::sqrt(rng.Value());
        auto* g = scene.CreateObject("Clone", &pool->transform());
        g->setLayer(engine::Layers::NameToLayer(layer));
        scene.CreateObject("RightHand", &g->transform());
        g->transform().SetPositionAndRotation(centre + Vec3(r * std::cos(a), 0, r * std::sin(a)),
                                              engine::FromEuler({0, rng.Range(-40.0f, 40.0f), 0}));
        auto* collider = g->AddComponent<engine::SphereCollider>();
        collider->setCenter({0, 0.9f, 0});
        collider->setRadius(0.5f);
        auto* clone = g->AddComponent<CloneViewController>();
        clone->parentCharacter = leader;
        leader->clones.push_back(clone);
        clones.push_back(clone);
      }
    };
    spawn(player, "Player", Vec3(0.0f));
    spawn(enemy, "Enemy", enemy->transform().position());
    controller = std::make_unique<CloneController>(data);
    for (int f = 0; f < 30; ++f) Frame();
    for (CloneViewController* c : clones) {
      savedPositions.push_back(c->transform().localPosition());
      savedRotations.push_back(c->transform().localRotation());
      savedVelocities.push_back(c->velocity);
    }
    frame = 0;
  }

  void Frame() {
    ++frame;
    engine::Time::BeginFrame(kDt);
    controller->Execute();
  }

  bool RestoreDue() const { return frame >= kFramesPerRestore; }
  void Restore() {
    for (std::size_t i = 0; i < clones.size(); ++i) {
      engine::Transform& t = clones[i]->transform();
      t.setLocalPosition(savedPositions[i]);
      t.setLocalRotation(savedRotations[i]);
      (void)t.localToWorldMatrix();
      clones[i]->velocity = savedVelocities[i];
    }
    engine::Physics::SyncTransforms();
    frame = 0;
  }

  std::size_t alive() const {
    const SessionData& s = *data.sessionData();
    std::size_t total = 0;
    for (const CharacterViewController* c : s.characters) total += c->clones.size();
    return total;
  }
};

// One frame of CloneController::Execute: ms per frame overall, in the casts, without them, and
// in the flocking pass (the snapshot's finish and the steering) within it; heap allocations per frame, in all
// and within the casts.
void BM_CrowdStep(benchmark::State& state) {
  const char* w = std::getenv("RS_WORKERS");
  engine::Jobs::SetWorkerCount(w ? std::atoi(w) : 0);
  const int n = static_cast<int>(state.range(0));
  StepFixture f(n, state.range(1) != 0);
  const std::size_t before = f.alive();
  castNanoseconds = passNanoseconds = 0;
  castAllocations = 0;
  double totalNanoseconds = 0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    if (f.RestoreDue()) {
      state.PauseTiming();
      f.Restore();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    alloc_counter::Arm();
    f.Frame();
    allocs += alloc_counter::Disarm();
    totalNanoseconds +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  if (f.alive() != before) state.SkipWithError("clones died: the frames are not all alike");
  const double frames = static_cast<double>(state.iterations());
  state.counters["step_ms"] = totalNanoseconds / frames * 1e-6;
  state.counters["casts_ms"] = castNanoseconds / frames * 1e-6;
  state.counters["step_without_casts_ms"] = (totalNanoseconds - castNanoseconds) / frames * 1e-6;
  state.counters["flock_pass_ms"] = passNanoseconds / frames * 1e-6;
  if (alloc_counter::Available()) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["cast_allocs_per_frame"] = static_cast<double>(castAllocations) / frames;
  }
  state.counters["workers"] = engine::Jobs::workerCount();
}

}  // namespace

// Arguments: clones per crowd; whether the enemy crowd is stepped too (1) or only stands
// there for the casts (0).
BENCHMARK(BM_CrowdStep)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"clones", "enemy_stepped"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
