// Frame cost of a crowd: gathering thousands of posed characters into instanced batches, and
// the whole frame (gather + draw) on the offscreen GL renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/character_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_data.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace {
using engine::Vec3;

// With `skeleton`, each clone is the humanoid skeleton (a scene object per bone, a rigid part
// drawn per bone) instead of the one-renderer compound model.
engine::Camera* BuildCrowd(int clones, bool skeleton = false) {
  engine::Runtime::Get().Reset();
  engine::Scene& scene = engine::Runtime::Get().scene();
  engine::GameObject* cam = scene.CreateObject("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().SetPositionAndRotation({0, 12, -20}, engine::LookRotation(Vec3(0, -0.4f, 1)));
  auto* camera = cam->AddComponent<engine::Camera>();
  auto blue = std::make_shared<engine::Material>("Blue");
  blue->color = engine::Vec4(0.13f, 0.59f, 0.95f, 1);
  for (int i = 0; i < clones; ++i) {
    engine::GameObject* g = scene.CreateObject("Clone");
    g->transform().setPosition(Vec3((i % 70) * 0.25f - 8.75f, 0, (i / 70) * 0.25f));
    g->transform().setLocalScale(Vec3(0.3f));
    if (skeleton) {
      engine::BuildCharacterBody(*g, blue->color);
    } else {
      auto* r = g->AddComponent<engine::MeshRenderer>();
      r->SetMesh("Character");
      r->SetSharedMaterial(blue);
      r->castBlobShadow = true;
    }
    auto* rope = g->AddComponent<engine::LineRenderer>();
    rope->SetPositions({g->transform().position(), Vec3(0, 30, 40)});
    rope->SetWidth(0.03f);
  }
  return camera;
}

void BM_GatherCrowd(benchmark::State& state) {
  engine::Camera* cam = BuildCrowd(static_cast<int>(state.range(0)));
  engine::FrameBuilder builder;
  engine::FrameData frame;
  for (auto _ : state) {
    builder.Build(cam, 540, 960, frame);
    benchmark::DoNotOptimize(frame.opaque.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_GatherCrowd)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_OffscreenFrame(benchmark::State& state) {
  engine::GLRendererOptions o;
  o.offscreen = true;
  std::string error;
  auto gl = engine::GLRenderer::Create(o, &error);
  if (!gl) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return;
  }
  engine::Renderer::Install(std::move(gl));
  BuildCrowd(static_cast<int>(state.range(0)), state.range(1) != 0);
  engine::Renderer::HookIntoRuntime();
  for (auto _ : state) engine::Renderer::Get().RenderFrame();
  const engine::FrameStats s = engine::Renderer::Get().lastFrameStats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["instances"] = s.instances;
  engine::Runtime::Get().Reset();
  engine::Renderer::Release();
}
// Second argument 1: skeleton bodies; the draw-call counter should match the model crowd's
// order of magnitude (parts are batched by mesh and material).
BENCHMARK(BM_OffscreenFrame)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
