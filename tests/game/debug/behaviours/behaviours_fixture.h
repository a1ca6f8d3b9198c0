/*
 * Shared base for the behaviour tests: it resets the runtime and the input, creates named objects
 * and advances time in fixed frames, so tests can give durations as frame counts.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/math.h"

namespace behaviours_test {

// Step(kFps) is one second of game time, Step(kFps / 2) half a second.
inline constexpr int kFps = 60;

// An empty scene and a fresh clock; frames of 1/60 s.
class BehavioursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::Scene::Active().CreateObject(name, parent);
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / kFps);
  }
};

// Each axis may differ by up to eps on its own, and a failure names the axis.
inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace behaviours_test
