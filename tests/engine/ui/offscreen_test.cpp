// The UI drawn by the real renderer on an offscreen GL surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

constexpr int kWidth = 180;  // a sixth of the reference resolution
constexpr int kHeight = 320;

class OffscreenUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GLRendererOptions o;
    o.offscreen = true;
    o.width = kWidth;
    o.height = kHeight;
    std::string error;
    auto gl = engine::GLRenderer::Create(o, &error);
    if (!gl) GTEST_SKIP() << "no OpenGL context: " << error;
    engine::Renderer::Install(std::move(gl));
    engine::Input::SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    UiTest::TearDown();
    engine::Renderer::Release();
  }
  Vec4 Pixel(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return Vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
  }
  void Draw() {
    Step();
    int w = 0, h = 0;
    ASSERT_TRUE(engine::Renderer::Get().ReadPixels(pixels_, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  std::vector<std::uint8_t> pixels_;
};

::testing::AssertionResult Near(Vec4 actual, Vec3 expected) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(actual[c] - expected[c]) > 0.03f) {
      return ::testing::AssertionFailure()
             << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
             << expected.r << ", " << expected.g << ", " << expected.b << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(OffscreenUiTest, ImagesAndTextLandOnTheirPixels) {
  engine::Canvas* canvas = MakeCanvas();
  // Left half red; upper right quarter green at half opacity over it; a blue bar in the lower
  // right quarter filled halfway from the left; a white caption above the bar.
  auto* red = MakeRect("Red", &canvas->transform(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                  ->gameObject()
                  .AddComponent<engine::Image>();
  red->color = {1, 0, 0, 1};
  auto* green =
      MakeRect("Green", &canvas->transform(), {0.25f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
          ->gameObject()
          .AddComponent<engine::Image>();
  green->color = {0, 1, 0, 1};
  green->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  auto* bar =
      MakeRect("Bar", &canvas->transform(), {0.5f, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0}, {0, 0})
          ->gameObject()
          .AddComponent<engine::Image>();
  bar->color = {0, 0, 1, 1};
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  auto* caption = MakeRect("Caption", &canvas->transform(), {0.5f, 0.25f}, {1, 0.5f}, {0.5f, 0.5f},
                           {0, 0}, {0, 0})
                      ->gameObject()
                      .AddComponent<engine::Text>();
  caption->text = "<color=#FFFF00>III</color>";
  caption->fontSize = 400;
  caption->alignment = engine::TextAnchor::MiddleCenter;
  canvas->gameObject().SetActive(false);
  Draw();
  const Vec4 background = Pixel(150, 250);
  canvas->gameObject().SetActive(true);
  Draw();

  EXPECT_TRUE(Near(Pixel(10, 20), {1, 0, 0}));
  EXPECT_TRUE(Near(Pixel(60, 250), {0.5f, 0.5f, 0}));  // green over red, half each
  EXPECT_TRUE(Near(Pixel(30, 250), {1, 0, 0}));        // left of the green
  EXPECT_TRUE(Near(Pixel(150, 250), Vec3(background) * 0.5f + Vec3(0, 0.5f, 0)));
  EXPECT_TRUE(Near(Pixel(100, 20), {0, 0, 1}));
  EXPECT_FALSE(Near(Pixel(170, 20), {0, 0, 1})) << "the bar is only half filled";

  // The caption's yellow bars: some pixels in its rectangle are yellow, none outside.
  int yellow = 0;
  for (int y = 80; y < 160; ++y) {
    for (int x = 90; x < 180; ++x) yellow += Near(Pixel(x, y), {1, 1, 0}) ? 1 : 0;
  }
  EXPECT_GT(yellow, 200);
  EXPECT_FALSE(Near(Pixel(60, 120), {1, 1, 0}));
}

}  // namespace
}  // namespace uitest
