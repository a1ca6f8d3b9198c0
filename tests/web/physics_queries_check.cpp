// The physics queries as the browser build compiles them, run under node by scripts/web-test:
// overlap queries take their shapes by value, which a wrong call sequence in the toolchain once
// read from a frame already given back, so boxes and spheres found nothing away from the origin.
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

using engine::Physics;
using engine::Vec3;

// Places four colliders on one layer and queries around each of them, near the origin and far from
// it, so a shape argument that arrives damaged shows up as a missed or false hit. Failures are
// counted rather than ending the run, and a single one makes the exit status 1.
int main() {
  engine::Runtime::Get().Reset();
  engine::PhysicsWorld::Get().Reset();
  constexpr int kLayer = 7;
  constexpr std::uint32_t kMask = 1u << kLayer;
  struct Target {
    const char* name;
    Vec3 position;
    bool sphere;
  };
  // The targets lie far enough apart that a query around one cannot reach another, which is why
  // exactly one hit is expected. Names must be unique, since the raycast check looks its target up
  // by name.
  const Target targets[] = {{"sphere", {0, 0, 0}, true},
                            {"box", {10, 0, 0}, false},
                            {"far box", {-3, 4, 250}, false},
                            {"far sphere", {2, -1, 90}, true}};
  for (const Target& t : targets) {
    auto* g = engine::Runtime::Get().scene().CreateObject(t.name);
    g->setLayer(kLayer);
    g->transform().setPosition(t.position);
    if (t.sphere) {
      g->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    } else {
      g->AddComponent<engine::BoxCollider>()->setSize({1, 1, 1});
    }
  }
  int failures = 0;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::printf("physics check: FAIL: %s\n", what.c_str());
      ++failures;
    }
  };
  // The first pass queries before any frame has been stepped, so new colliders must be found at
  // once; the second repeats everything after one step.
  for (int frame = 0; frame < 2; ++frame) {
    for (const Target& t : targets) {
      const std::string at = std::string(t.name) + " (frame " + std::to_string(frame) + ")";
      const auto boxes = Physics::OverlapBox(t.position, Vec3(1.0f), engine::Identity(), kMask);
      // The size test comes first so that front() is not called on an empty result.
      expect(boxes.size() == 1 && boxes.front()->gameObject().name() == t.name,
             "OverlapBox finds the " + at);
      expect(Physics::OverlapSphere(t.position, 1.0f, kMask).size() == 1,
             "OverlapSphere finds the " + at);
      // The box argument is half extents: along z, 0.5 plus the sphere's radius of 0.5 reaches
      // 1.0, so an offset of 0.9 touches and the 1.6 below stays clear.
      expect(
          Physics::CheckBox(t.position + Vec3(0, 0, 0.9f), Vec3(0.5f), engine::Identity(), kMask),
          "CheckBox touches the " + at);
      expect(
          !Physics::CheckBox(t.position + Vec3(0, 0, 1.6f), Vec3(0.5f), engine::Identity(), kMask),
          "CheckBox clear of the " + at);
      // Radii 0.8 and 0.5 add up to 1.3, just more than the 1.2 offset.
      expect(Physics::CheckSphere(t.position + Vec3(0, 1.2f, 0), 0.8f, kMask),
             "CheckSphere touches the " + at);
      // Mask 1u selects layer 0 only, while the targets are on layer 7.
      expect(Physics::OverlapBox(t.position, Vec3(1.0f), engine::Identity(), 1u).empty(),
             "OverlapBox on another layer misses the " + at);
      engine::RaycastHit hit;
      expect(Physics::Raycast(t.position - Vec3(0, 0, 5), {0, 0, 1}, 10.0f, kMask, hit) &&
                 hit.gameObject == engine::Runtime::Get().scene().Find(t.name),
             "Raycast hits the " + at);
    }
    engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  engine::Runtime::Get().Reset();
  std::printf("physics check: %s\n", failures ? "FAIL" : "PASS");
  return failures ? 1 : 0;
}
