#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/character_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace rs_test {

// Every test starts from an empty scene, a fresh clock and no cached controllers.
class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepMeshRegistryAlive();
    engine::Runtime::Get().Reset();
    engine::AnimatorController::ClearCache();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }

  // A controller from its JSON text; fails the test when it is refused.
  static std::shared_ptr<const engine::AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(text), "test", error);
    EXPECT_TRUE(c) << error;
    return c;
  }

  engine::Animator* MakeAnimator(std::shared_ptr<const engine::AnimatorController> controller,
                                 const char* name = "Animated") {
    auto* a = scene().CreateObject(name)->AddComponent<engine::Animator>();
    a->SetController(std::move(controller));
    return a;
  }

  // A character with the shipped controller and either body kind, awake and ready.
  // The renderer's list of released mesh ids must outlive its model cache, whose meshes
  // report to it when the process exits; touching the list first orders the two.
  static void KeepMeshRegistryAlive();

  enum class Body { Hierarchy, Model };
  engine::GameObject* MakeCharacter(Body body, const char* name = "Hero");

  static void StepFrames(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(dt);
  }
};

// Angle in degrees between two rotations.
float AngleDeg(engine::Quat a, engine::Quat b);

}  // namespace rs_test
