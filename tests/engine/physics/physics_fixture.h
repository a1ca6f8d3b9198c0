/*
 * Gives physics tests a clean engine, helpers that place colliders in the scene, and a way to
 * advance time in whole frames. Objects made here belong to the runtime's scene, so pointers to
 * them must not be used after a reset.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

// Every test starts from an empty scene and a fresh simulation.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime reset drops the scene, and the world reset restores settings such as gravity.
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  void Step(int frames = 1) {
    // A whole engine frame of 1/60 s, so 60 frames are one second.
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  static int Layer(const char* name) { return engine::Layers::NameToLayer(name); }
  static std::uint32_t Mask(const char* name) { return engine::Layers::GetMask({name}); }

  // Position is the centre and size the full edge lengths: height 1 at y = 0 puts the top at 0.5.
  engine::GameObject* Box(const std::string& name, engine::Vec3 position,
                          engine::Vec3 size = engine::Vec3(1.0f), int layer = 0) {
    auto* g = scene().CreateObject(name);
    g->setLayer(layer);
    g->transform().setPosition(position);
    g->AddComponent<engine::BoxCollider>()->setSize(size);
    return g;
  }
  engine::GameObject* Sphere(const std::string& name, engine::Vec3 position, float radius = 0.5f,
                             int layer = 0) {
    auto* g = scene().CreateObject(name);
    g->setLayer(layer);
    g->transform().setPosition(position);
    g->AddComponent<engine::SphereCollider>()->setRadius(radius);
    return g;
  }
};

inline void ExpectVec(engine::Vec3 actual, engine::Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}
