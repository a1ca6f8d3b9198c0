#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

// A fresh runtime (and so no tweens) per test, stepped at 60 frames per second.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // Frame-stamped notes, so tests can check when callbacks ran.
  std::function<void()> Note(std::string what) {
    return
        [this, what] { notes.push_back(std::to_string(engine::Time::frameCount()) + " " + what); };
  }
  std::vector<std::string> notes;
};
