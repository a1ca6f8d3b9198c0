/*
 * Gives each test a reset runtime with a null renderer, and gives GL tests one offscreen GL
 * renderer that outlives them. Between tests that renderer rests in a static slot; set-up moves it
 * into the engine and teardown takes it back. Creation is tried once per process, and after a
 * failure later GL tests skip with the stored error. Pixel reads a buffer that must be filled by a
 * read-back first.
 */
#include "render_fixture.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace rt {
namespace {
std::unique_ptr<engine::Renderer>& GlSlot() {
  static std::unique_ptr<engine::Renderer> r;
  return r;
}
std::string& GlError() {
  static std::string e;
  return e;
}
bool& GlTried() {
  static bool tried = false;
  return tried;
}
}  // namespace

void SceneTest::SetUp() {
  engine::Runtime::Get().Reset();
  engine::RenderSettings::Reset();
  engine::Renderer::Install(std::make_unique<engine::NullRenderer>(180, 320));
}

void SceneTest::TearDown() {
  engine::Runtime::Get().Reset();
}

void SceneTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(dt);
}

engine::Camera* SceneTest::MakeCamera(engine::Vec3 position, engine::Quat rotation) {
  engine::GameObject* go = scene().CreateObject("Main Camera");
  go->setTag("MainCamera");
  go->transform().SetPositionAndRotation(position, rotation);
  return go->AddComponent<engine::Camera>();
}

void GlSceneTest::SetUp() {
  SceneTest::SetUp();
  if (!GlTried()) {
    GlTried() = true;
    engine::GLRendererOptions o;
    o.offscreen = true;
    o.width = kWidth;
    o.height = kHeight;
    GlSlot() = engine::GLRenderer::Create(o, &GlError());
  }
  // Skipping returns from here, but teardown still runs. installed_ is then still false, so
  // teardown leaves the empty slot alone.
  if (!GlSlot()) GTEST_SKIP() << "no OpenGL context: " << GlError();
  // The renderer is shared, and an earlier test may have left it at another size.
  GlSlot()->Resize(kWidth, kHeight);
  engine::Renderer::Install(std::move(GlSlot()));
  installed_ = true;
}

void GlSceneTest::TearDown() {
  // Resets the scene while the GL renderer is still installed; only then is the renderer moved
  // back to the slot.
  SceneTest::TearDown();
  if (installed_) GlSlot() = engine::Renderer::Release();
  installed_ = false;
}

void GlSceneTest::RenderAndRead() {
  Step();
  ASSERT_TRUE(engine::Renderer::Get().ReadPixels(pixels_, width_, height_));
}

engine::Vec4 GlSceneTest::Pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, row after row: at width 180, pixel (10, 2) starts at (2 * 180 + 10) * 4
  // = 1480.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) *
                        4;
  return engine::Vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

::testing::AssertionResult ColorNear(engine::Vec4 actual, engine::Vec3 expected, float tolerance) {
  // Alpha is left out of the comparison.
  for (int c = 0; c < 3; ++c) {
    if (std::abs(actual[c] - expected[c]) > tolerance) {
      return ::testing::AssertionFailure()
             << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
             << expected.r << ", " << expected.g << ", " << expected.b << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace rt
