/*
 * Gives the utility tests a common starting point and a way to run frames. The global state is
 * reset both before and after each test, and a log capture lives as long as the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"

namespace util_test {

// Fresh registry, bus and scene per test, on the shipped content.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // Static and callable mid-test, for tests that start the services more than once.
  static void ResetAll() {
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Runtime::Get().Reset();
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Resources::ClearCache();
    engine::Material::ClearCache();
    Dbg::isLoggable = false;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  engine::LogCapture log_;
};

}  // namespace util_test
