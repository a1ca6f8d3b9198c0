// The four screens drawn by the real renderer on an offscreen surface. With RS_MENU_SHOTS set
// to a folder, each screen is also written there as a PNG for a look by eye.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens_fixture.h"

namespace {

// Half of the 1080 by 1920 screen of the base fixture, with the same proportions. Pixel also uses
// the width as its row length.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

class ScreensOffscreenTest : public ScreensTest {
 protected:
  // The GL renderer is created first, so that a machine without a context skips before any menu is
  // loaded. It is installed only after the base SetUp, which puts the null renderer in place and
  // would otherwise replace it.
  void SetUp() override {
    engine::GLRendererOptions o;
    o.offscreen = true;
    o.width = kWidth;
    o.height = kHeight;
    std::string error;
    auto gl = engine::GLRenderer::Create(o, &error);
    // Skipping returns from SetUp and the test body does not run, but TearDown still does.
    if (!gl) GTEST_SKIP() << "no OpenGL context: " << error;
    ScreensTest::SetUp();
    if (HasFatalFailure()) return;
    engine::Renderer::Install(std::move(gl));
    // The base SetUp left the input at 1080 by 1920, so it is brought in line with the smaller
    // surface.
    engine::Input::SetScreenSize(kWidth, kHeight);
    MakeBackdrop();
  }
  void TearDown() override {
    ScreensTest::TearDown();
    // Released last, once the base TearDown has emptied the scene.
    engine::Renderer::Release();
  }
  // A sky and a strip of course behind the menus, in place of the 3D view.
  void MakeBackdrop() {
    engine::GameObject* root = engine::Runtime::Get().scene().CreateObject("Backdrop");
    // A sort order below zero places the backdrop behind the menus.
    root->AddComponent<engine::Canvas>()->sortOrder = -1;
    auto band = [&](const char* name, engine::Vec2 amin, engine::Vec2 amax, engine::Vec4 color) {
      engine::GameObject* go =
          engine::Runtime::Get().scene().CreateObject(name, &root->transform());
      auto* rt = go->AddComponent<engine::RectTransform>();
      rt->setAnchors(amin, amax);
      // With no extra size each band fills exactly the span between its anchors, so Course covers
      // the width from 0.3 to 0.7 and the height from 0 to 0.35.
      rt->setSizeDelta({0, 0});
      auto* image = go->AddComponent<engine::Image>();
      image->color = color;
      // Keeps the bands from being targets for presses.
      image->raycastTarget = false;
    };
    band("Sky", {0, 0.35f}, {1, 1}, {0.45f, 0.75f, 0.98f, 1});
    band("Ground", {0, 0}, {1, 0.35f}, {0.55f, 0.82f, 0.45f, 1});
    band("Course", {0.3f, 0}, {0.7f, 0.35f}, {0.93f, 0.88f, 0.8f, 1});
  }
  // Runs one frame and copies the result into pixels_, where Pixel reads it. The assertions leave
  // only this function, not the test that called it.
  void Draw(const std::string& shotName) {
    Step();
    int w = 0, h = 0;
    ASSERT_TRUE(engine::Renderer::Get().ReadPixels(pixels_, w, h));
    // Pixel computes offsets from kWidth, so a surface of another size would give colours from the
    // wrong place.
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    if (const char* dir = std::getenv("RS_MENU_SHOTS")) {
      EXPECT_TRUE(
          engine::Renderer::Get().SaveScreenshot(std::string(dir) + "/" + shotName + ".png"));
    }
  }
  // Four bytes make a pixel and rows follow one another without gaps. Point (10, 2) starts at byte
  // (2 * 540 + 10) * 4 = 4360. The fourth byte is not read, and the point must lie inside the last
  // frame drawn.
  engine::Vec3 Pixel(engine::Vec2 p) const {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return engine::Vec3(pixels_[i], pixels_[i + 1], pixels_[i + 2]) / 255.0f;
  }
  // A point inside a button's rectangle, left of its caption.
  engine::Vec2 BesideCaption(const std::string& path) const {
    const engine::Rect r = Find(path)->GetComponent<engine::RectTransform>()->worldRect();
    // For a button at x = 100 with width 200 this gives x = 124, at half the height.
    return {r.x + r.width * 0.12f, r.y + r.height * 0.5f};
  }
  static ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected) {
    for (int c = 0; c < 3; ++c) {
      // Each channel may differ by 0.04, about 10 steps of 255, which leaves room for rounding.
      if (std::abs(actual[c] - expected[c]) > 0.04f) {
        return ::testing::AssertionFailure()
               << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
               << expected.r << ", " << expected.g << ", " << expected.b << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The content's button colours.
  static constexpr engine::Vec3 kGreen{0x2E / 255.0f, 0xCC / 255.0f, 0x71 / 255.0f};
  static constexpr engine::Vec3 kOrange{0xFF / 255.0f, 0x9F / 255.0f, 0x1C / 255.0f};
  static constexpr engine::Vec3 kGold{0xFF / 255.0f, 0xD1 / 255.0f, 0x66 / 255.0f};
  // Holds the last frame read and is overwritten by each Draw, so samples belong to the latest
  // one.
  std::vector<std::uint8_t> pixels_;
};

// The sampled points lie over the coloured backdrop or another menu, so a button that was still
// partly transparent would show a mixed colour and miss its own.
TEST_F(ScreensOffscreenTest, EachScreenDrawsItsButtonsOpaque) {
  data.playerData()->Level = 7;
  data.playerData()->setSoftCurrency(1250);

  Show<MainMenu>();
  Draw("MainMenu");
  EXPECT_TRUE(Near(Pixel(BesideCaption("MainMenu/StartButtonGroup/StartButton")), kGreen));

  Show<InGameMenu>();
  EventPayload p;
  p.Set("progress", 0.6f);
  p.Set("type", GameElementType::PLAYER);
  MiniBus::PublishGameEvent(GameEvent::UPDATE_PROGRESS, p);
  // The same payload is used again, with both keys overwritten for the enemy.
  p.Set("progress", 0.35f);
  p.Set("type", GameElementType::ENEMY);
  MiniBus::PublishGameEvent(GameEvent::UPDATE_PROGRESS, p);
  Draw("InGameMenu");
  // The filled part of the bar, between its left end and the enemy marker.
  const engine::Rect fill =
      Find("InGameMenu/ProgressBar/Fill")->GetComponent<engine::RectTransform>()->worldRect();
  // The sample at 0.15 of the width lies short of the enemy marker at 0.35 and of the fill's end
  // at 0.6. The one at 0.9 lies beyond both.
  EXPECT_TRUE(Near(Pixel({fill.x + fill.width * 0.15f, fill.y + fill.height * 0.5f}), kGold));
  EXPECT_FALSE(Near(Pixel({fill.x + fill.width * 0.9f, fill.y + fill.height * 0.5f}), kGold))
      << "past the fill";

  Show<PauseMenu>();
  Draw("PauseMenu");
  EXPECT_TRUE(Near(Pixel(BesideCaption("PauseMenu/Card/ResumeButtonGroup/ResumeButton")), kGreen));
  EXPECT_TRUE(Near(Pixel(BesideCaption("PauseMenu/Card/HomeButtonGroup/HomeButton")), kOrange));

  // The card takes its look from this flag when it is presented, so the flag is set before Show.
  data.sessionData()->isLevelCompleted = true;
  Show<EndGameMenu>();
  Draw("EndGameWin");
  EXPECT_TRUE(
      Near(Pixel(BesideCaption("EndGameMenu/Card/NextButtonGroup/NextButton")), kGreen));

  data.sessionData()->isLevelCompleted = false;
  // Closes the winning card so that the next Show presents it afresh with the losing result.
  manager->CloseAll();
  Show<EndGameMenu>();
  // For the losing card only the drawing and the read-back are checked, not a colour.
  Draw("EndGameLose");
}

}  // namespace
