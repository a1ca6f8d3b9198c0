/*
 * Gives steering tests a small world to sense. SetUp empties the runtime's scene, the physics
 * world and the debug lines, Box and Ball then place colliders on named layers, and At makes the
 * agent handed to a behaviour. ExpectVec checks the force that comes back. The emptied stores are
 * shared by the whole process, so without the reset a test would meet an earlier test's colliders.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/debug_lines.h"
#include "game/session/data/agent.h"

// An empty scene and physics world per test, with helpers to put colliders on named layers.
class SteeringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    // The edge probe test expects exactly one line per call, so leftover lines would break its
    // count.
    engine::DebugLines::Clear();
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::DebugLines::Clear();
  }

  // Back to an empty world inside a test.
  void Fresh() { SetUp(); }
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }

  // The size is in full edge lengths: {10, 1, 10} centred at y = -0.5 spans x from -5 to 5 with
  // its top at y = 0. Angles are in degrees.
  engine::GameObject* Box(engine::Vec3 position, engine::Vec3 size, const char* layer,
                          engine::Vec3 euler = engine::Vec3(0.0f)) {
    auto* g = scene().CreateObject("Box");
    g->setLayer(engine::Layers::NameToLayer(layer));
    g->transform().setPosition(position);
    g->transform().setRotation(engine::FromEuler(euler));
    g->AddComponent<engine::BoxCollider>()->setSize(size);
    return g;
  }
  engine::GameObject* Ball(engine::Vec3 position, const char* layer, float radius = 0.25f,
                           engine::Vec3 euler = engine::Vec3(0.0f)) {
    auto* g = scene().CreateObject("Ball");
    g->setLayer(engine::Layers::NameToLayer(layer));
    g->transform().setPosition(position);
    g->transform().setRotation(engine::FromEuler(euler));
    g->AddComponent<engine::SphereCollider>()->setRadius(radius);
    return g;
  }

  static Agent At(engine::Vec3 position, engine::Vec3 velocity = engine::Vec3(0.0f)) {
    return Agent(position, velocity, engine::Vec3(0.0f));
  }
};

// The tolerance is absolute and applies to each component. EXPECT lets a table of cases run on
// after a failure, and `what` names the row that failed.
inline void ExpectVec(engine::Vec3 actual, engine::Vec3 expected, const std::string& what = "",
                      float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << what;
  EXPECT_NEAR(actual.y, expected.y, eps) << what;
  EXPECT_NEAR(actual.z, expected.z, eps) << what;
}
