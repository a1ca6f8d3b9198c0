// Cost of animating a crowd: state machine, clip sampling and posing per character per frame.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/jobs/parallel.h"
#include "engine/render/mesh_renderer.h"

namespace {

// Travels as a benchmark argument and is cast back, so the values count: 0 gives a MeshRenderer, 1
// a body from BuildCharacterBody.
enum Body { kModel, kHierarchy };

void Populate(int count, Body body, bool ik) {
  engine::Runtime::Get().Reset();
  engine::Application::setContentPath(RS_CONTENT_DIR);
  const char* triggers[] = {"Run", "Swing", "Fly", "Dance"};
  for (int i = 0; i < count; ++i) {
    // Stays inactive until its components, controller path and body are in place; the trigger and
    // the IK goal follow activation.
    engine::GameObject* g = engine::Runtime::Get().scene().CreateInactiveObject("Clone");
    // Rows of 50: character 123 stands at x 23, z 2.
    g->transform().setPosition(
        engine::Vec3(static_cast<float>(i % 50), 0, static_cast<float>(i / 50)));
    auto* animator = g->AddComponent<engine::Animator>();
    animator->controllerPath = "Animators/Character";
    g->AddComponent<engine::CharacterRig>();
    if (body == kModel) {
      g->AddComponent<engine::MeshRenderer>()->SetMesh("Character");
    } else {
      engine::BuildCharacterBody(*g, engine::Vec4(1));
    }
    g->SetActive(true);
    // Taking the triggers in turn splits 3000 characters into 750 for each.
    animator->SetTrigger(triggers[i % 4]);
    if (ik) {
      // The target is offset from the character's own position, so it stays equally far from each.
      animator->SetIKPosition(engine::AvatarIKGoal::RightHand,
                              g->transform().position() + engine::Vec3(0.3f, 2.0f, 0.5f));
      animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 1.0f);
    }
  }
  engine::AnimationSystem::Step(0.2f);  // through the first cross-fades
}

void BM_AnimateCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Jobs::SetWorkerCount(static_cast<int>(state.range(3)));
  Populate(count, static_cast<Body>(state.range(1)), state.range(2) != 0);
  for (auto _ : state) engine::AnimationSystem::Step(1.0f / 60.0f);
  // Items are characters, so the rate is characters per second, while the time per iteration
  // covers the whole crowd.
  state.SetItemsProcessed(state.iterations() * count);
  engine::Runtime::Get().Reset();
}
// Args follow the ArgNames order, which BM_AnimateCrowd reads by index from 0 to 3; reordering one
// means changing the other.
BENCHMARK(BM_AnimateCrowd)
    ->ArgNames({"characters", "hierarchy", "ik", "workers"})
    ->Args({3000, kModel, 0, 1})
    ->Args({3000, kModel, 0, 0})
    ->Args({3000, kModel, 1, 1})
    ->Args({3000, kModel, 1, 0})
    ->Args({10000, kModel, 0, 2})
    ->Args({300, kHierarchy, 0, 0})
    ->Args({300, kHierarchy, 1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
