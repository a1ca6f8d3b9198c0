// Cutting one convex body of 200 triangles: the geometry alone, and the whole replacement
// of a destructible body by its two halves (objects, meshes, bodies).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/destruction/destructible_body.h"
#include "engine/destruction/mesh_slicer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"

namespace {

// A ball of 10 segments and 11 rings: 2 x 10 pole triangles and 9 x 10 x 2 between, 200.
engine::ConvexMesh Ball200() {
  constexpr int kSegments = 10;
  constexpr int kRings = 11;
  std::vector<engine::Vec3> v;
  v.emplace_back(0.0f, 0.5f, 0.0f);
  for (int r = 1; r < kRings; ++r) {
    // r runs from 1 to 10 out of 11 steps, so phi never reaches 0 or pi and no ring collapses onto
    // a pole. The poles are single vertices added before and after this loop, which makes 102
    // vertices in all.
    const float phi = 3.14159265f * static_cast<float>(r) / kRings;
    for (int s = 0; s < kSegments; ++s) {
      const float theta = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
      v.emplace_back(0.5f * std::sin(phi) * std::cos(theta), 0.5f * std::cos(phi),
                     0.5f * std::sin(phi) * std::sin(theta));
    }
  }
  v.emplace_back(0.0f, -0.5f, 0.0f);
  // Index of a ring's first vertex, counted past the top pole at 0: ring 1 starts at 1, ring 10 at
  // 91, and the bottom pole follows at 101. This holds only while the vertices are pushed in the
  // order above.
  const auto ringStart = [](int r) { return static_cast<std::uint32_t>(1 + (r - 1) * kSegments); };
  std::vector<std::uint32_t> idx;
  for (int s = 0; s < kSegments; ++s) {
    const std::uint32_t a = ringStart(1) + static_cast<std::uint32_t>(s);
    // The modulo joins the last segment back to the first (s = 9 gives 0), which closes the seam.
    const std::uint32_t b = ringStart(1) + static_cast<std::uint32_t>((s + 1) % kSegments);
    idx.insert(idx.end(), {0, b, a});
  }
  for (int r = 1; r + 1 < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const std::uint32_t a = ringStart(r) + static_cast<std::uint32_t>(s);
      const std::uint32_t b = ringStart(r) + static_cast<std::uint32_t>((s + 1) % kSegments);
      const std::uint32_t c = ringStart(r + 1) + static_cast<std::uint32_t>(s);
      const std::uint32_t d = ringStart(r + 1) + static_cast<std::uint32_t>((s + 1) % kSegments);
      // Both triangles share the diagonal a-d and wind like the two caps, so that the cross
      // product of their edges points out of the ball.
      idx.insert(idx.end(), {a, b, d, a, d, c});
    }
  }
  const auto bottom = static_cast<std::uint32_t>(v.size() - 1);
  for (int s = 0; s < kSegments; ++s) {
    const std::uint32_t a = ringStart(kRings - 1) + static_cast<std::uint32_t>(s);
    const std::uint32_t b = ringStart(kRings - 1) + static_cast<std::uint32_t>((s + 1) % kSegments);
    idx.insert(idx.end(), {bottom, a, b});
  }
  return engine::ConvexMesh::Welded(v, idx);
}

const engine::SlicePlane kPlane{{0.05f, 0.02f, 0.0f}, {1.0f, 0.3f, 0.2f}};

void BM_SliceConvex200(benchmark::State& state) {
  const engine::ConvexMesh ball = Ball200();
  // Checked before any timing, so that a change to the ball shows up as an error and not as the
  // time of another shape.
  if (ball.triangleCount() != 200 || !ball.IsClosed()) {
    state.SkipWithError("the test ball is not a closed solid of 200 triangles");
    return;
  }
  for (auto _ : state) {
    auto halves = engine::MeshSlicer::Slice(ball, kPlane, 1e-4f);
    benchmark::DoNotOptimize(halves);
  }
  state.counters["triangles"] = static_cast<double>(ball.triangleCount());
}
BENCHMARK(BM_SliceConvex200)->Unit(benchmark::kMicrosecond);

void BM_CutDestructibleBody200(benchmark::State& state) {
  engine::Runtime::Get().Reset();
  engine::PhysicsWorld::Get().Reset();
  const engine::ConvexMesh ball = Ball200();
  for (auto _ : state) {
    state.PauseTiming();
    // Created inactive so that every component and the shape are in place before SetActive(true).
    engine::GameObject* go = engine::Scene::Active().CreateInactiveObject("Ball");
    go->AddComponent<engine::MeshRenderer>()->SetMesh("Sphere");
    go->AddComponent<engine::SphereCollider>();
    go->AddComponent<engine::RigidBody>()->setUseGravity(false);
    auto* body = go->AddComponent<engine::DestructibleBody>();
    body->SetShape(ball);
    go->SetActive(true);
    body->QueueSlice(kPlane.point, kPlane.normal);
    state.ResumeTiming();
    // The only call that is timed: building the object, queueing the cut and the reset all happen
    // while the timer is paused.
    body->Update();
    state.PauseTiming();
    engine::Runtime::Get().Reset();
    // The timer has to be running again here, because the next iteration starts by pausing it.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CutDestructibleBody200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
