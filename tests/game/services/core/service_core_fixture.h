#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"

// Every test starts with an empty registry, bus and scene; all three are process-wide.
class ServiceCoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Runtime::Get().Reset();
    Dbg::isLoggable = false;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  std::vector<std::string> journal;
};
