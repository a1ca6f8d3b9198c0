#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"

namespace rt {

// A clean scene with the null renderer installed: every test starts from nothing.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // A camera at `position` looking along +z (tagged "MainCamera").
  engine::Camera* MakeCamera(engine::Vec3 position = {0, 2, -10},
                             engine::Quat rotation = engine::Identity());
};

// As SceneTest, with the offscreen GL renderer (one per test run) installed. Tests skip with
// the reason when no GL context can be made.
class GlSceneTest : public SceneTest {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;
  void SetUp() override;
  void TearDown() override;
  engine::GLRenderer& gl() { return static_cast<engine::GLRenderer&>(engine::Renderer::Get()); }
  // Draws one frame and reads it back.
  void RenderAndRead();
  engine::Vec4 Pixel(int x, int y) const;  // 0..1, bottom-left origin
  std::vector<std::uint8_t> pixels_;
  int width_ = 0, height_ = 0;

 private:
  bool installed_ = false;
};

// Close enough in every colour channel.
::testing::AssertionResult ColorNear(engine::Vec4 actual, engine::Vec3 expected,
                                     float tolerance = 0.06f);

}  // namespace rt
