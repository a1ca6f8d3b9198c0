/*
 * Gives the image effect tests a fresh runtime for each test and one GL renderer shared by the
 * whole run. The renderer rests in a static slot between tests: SetUp moves it into the engine and
 * TearDown takes it back, so the two must stay paired. If it can't be created, the error text is
 * kept and each GL test skips with it.
 */
#include "image_effects_fixture.h"

#include "engine/render/compute_shader.h"
#include "engine/render/material.h"
#include "game/imageeffects/register_image_effect_components.h"

namespace ie {
namespace {
std::unique_ptr<engine::Renderer>& GlSlot() {
  static std::unique_ptr<engine::Renderer> r;
  return r;
}
std::string& GlError() {
  static std::string e;
  return e;
}
}  // namespace

Picture::Picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) Set(x, y, r, g, b);
  }
}

void Picture::Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::uint8_t* p = at(x, y);
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = 255;
}

void EffectsTest::SetUp() {
  engine::Runtime::Get().Reset();
  engine::Renderer::Install(std::make_unique<engine::NullRenderer>(64, 64));
  RegisterImageEffectComponents();
}

void EffectsTest::TearDown() {
  engine::Runtime::Get().Reset();
}

void EffectsTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(dt);
}

void GlEffectsTest::SetUp() {
  EffectsTest::SetUp();
  // Creation is tried once per run; after a failure, later tests skip at once instead of trying
  // again.
  static bool tried = false;
  if (!tried) {
    tried = true;
    engine::GLRendererOptions o;
    o.offscreen = true;
    o.width = 64;
    o.height = 64;
    GlSlot() = engine::GLRenderer::Create(o, &GlError());
  }
  if (!GlSlot()) GTEST_SKIP() << "no OpenGL context: " << GlError();
  // Restores the size the tests count on, since the renderer carries over from the previous test.
  GlSlot()->Resize(64, 64);
  engine::Renderer::Install(std::move(GlSlot()));
  installed_ = true;
  for (const char* path :
       {"ConvolutionKernels/Identity", "ConvolutionKernels/GaussianBlur",
        "ConvolutionKernels/BilateralBlur", "ConvolutionKernels/EdgeDetection"}) {
    // The shaders can outlive a test, so their old dispatch records are dropped here.
    if (auto shader = engine::ComputeShader::Load(path)) shader->ClearDispatches();
  }
}

void GlEffectsTest::TearDown() {
  EffectsTest::TearDown();
  // Skipped tests also reach TearDown. Without the flag, the null renderer would be stored in the
  // slot and the next test would take it for the GL one.
  if (installed_) GlSlot() = engine::Renderer::Release();
  installed_ = false;
}

Picture GlEffectsTest::Apply(const std::string& effect, const Picture& in,
                             const nlohmann::json& fields, int frames) {
  Picture out;
  std::string error;
  if (!runner_.Setup(effect, fields, in.width, in.height, error)) {
    // Reports without aborting, as a fatal assertion can't be used in a function that returns a
    // value. The caller then gets an empty picture.
    ADD_FAILURE() << error;
    return out;
  }
  out.width = in.width;
  out.height = in.height;
  EXPECT_TRUE(runner_.Run(in.rgba, out.rgba, frames));
  return out;
}

}  // namespace ie
