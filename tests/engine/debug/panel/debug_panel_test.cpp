// The panel on the real renderer's offscreen surface: which window events it keeps from the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/debug/debug_options.h"
#include "engine/debug/panel/debug_panel.h"
#include "engine/input/input.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/support/allocation_counter.h"

using allocation_counter::allocations;
using allocation_counter::counting;

namespace {
using engine::DebugPanel;

class DebugPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
    engine::DebugOptions::Clear();
    engine::GLRendererOptions o;
    o.offscreen = true;
    o.width = 540;
    o.height = 960;
    std::string error;
    auto gl = engine::GLRenderer::Create(o, &error);
    if (!gl) GTEST_SKIP() << "no OpenGL context: " << error;
    engine::Renderer::Install(std::move(gl));
    engine::Input::SetScreenSize(540, 960);
    listener_ = engine::Window::AddEventListener([this](const SDL_Event& e) {
      if (e.type == SDL_MOUSEBUTTONDOWN) ++gameDowns;
      engine::Input::HandleSdlEvent(e);
    });
    engine::DebugOptions::Add(engine::DebugOptions::Action("Save", "Editor", [] {}));
  }
  void TearDown() override {
    DebugPanel::Uninstall();
    engine::Window::RemoveEventListener(listener_);
    engine::Renderer::Release();
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
    engine::DebugOptions::Clear();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine::Window::PollEvents();
      engine::Runtime::Get().StepFrame(1.0f / 60.0f);
    }
  }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void Touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static std::size_t Fingers() { return engine::Input::fingers().size(); }
  long AllocationsOver(int frames) {
    allocations = 0;
    counting = true;
    Step(frames);
    counting = false;
    return allocations;
  }

  int listener_ = 0;
  int gameDowns = 0;
};

TEST_F(DebugPanelTest, PressesOnTheOpenPanelNeverReachTheGame) {
  ASSERT_TRUE(DebugPanel::Install(true));
  Step(3);  // the panel window measures itself, then is drawn at the top left
  Mouse(SDL_MOUSEBUTTONDOWN, 40, 40);
  Step();
  EXPECT_EQ(gameDowns, 0);
  EXPECT_EQ(Fingers(), 0u);
  Mouse(SDL_MOUSEBUTTONUP, 40, 40);
  Step();
  // Below and right of the panel the game has the pointer.
  Mouse(SDL_MOUSEBUTTONDOWN, 520, 940);
  Step();
  EXPECT_EQ(gameDowns, 1);
  EXPECT_EQ(Fingers(), 1u);
  Mouse(SDL_MOUSEBUTTONUP, 520, 940);
  Step();
  // A finger on the panel stays the panel's to its release; the next one on the course is the
  // game's.
  Touch(SDL_FINGERDOWN, 5, 40.0f / 540, 40.0f / 960);
  Step();
  EXPECT_EQ(Fingers(), 0u);
  Touch(SDL_FINGERMOTION, 5, 0.9f, 0.9f);
  Touch(SDL_FINGERUP, 5, 0.9f, 0.9f);
  Touch(SDL_FINGERDOWN, 6, 0.9f, 0.9f);
  Step();
  EXPECT_EQ(Fingers(), 1u);
}

TEST_F(DebugPanelTest, AScriptedF1HidesAndShowsItAndHiddenItKeepsNothing) {
  ASSERT_TRUE(DebugPanel::Install(true));
  Step(3);
  engine::InputScriptEntry f1;
  f1.type = engine::InputScriptEntry::Type::Key;
  f1.key = "f1";
  engine::Input::Inject(f1);
  Step(2);
  EXPECT_FALSE(DebugPanel::visible());
  Mouse(SDL_MOUSEBUTTONDOWN, 40, 40);
  Step();
  EXPECT_EQ(gameDowns, 1);
  Mouse(SDL_MOUSEBUTTONUP, 40, 40);
  Step();
  engine::Input::Inject(f1);
  Step(2);
  EXPECT_TRUE(DebugPanel::visible());
}

// Installed but hidden, the panel adds nothing to a frame's allocations (whatever the
// renderer's own frame costs).
TEST_F(DebugPanelTest, HiddenItAllocatesNothingPerFrame) {
  Step(5);
  const long without = AllocationsOver(30);
  ASSERT_TRUE(DebugPanel::Install(false));
  Step(5);
  EXPECT_EQ(AllocationsOver(30), without);
  // Shown and hidden again, it leaves nothing running either.
  DebugPanel::SetVisible(true);
  Step(5);
  DebugPanel::SetVisible(false);
  Step(5);
  EXPECT_EQ(AllocationsOver(30), without);
}

// The corner button appears once the screen has been touched; a tap on it opens the panel and
// is not the game's.
TEST_F(DebugPanelTest, OnATouchScreenTheCornerButtonOpensThePanel) {
  ASSERT_TRUE(DebugPanel::Install(false));
  auto corner = [] {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    engine::Renderer::Get().ReadPixels(rgba, w, h);
    std::vector<std::uint8_t> out;
    for (int y = h - 40; y < h - 12; ++y) {  // rows 12 to 40 from the top
      const auto* row = rgba.data() + (static_cast<std::size_t>(y) * w + 480) * 4;
      out.insert(out.end(), row, row + 50 * 4);
    }
    return out;
  };
  Step(3);
  const auto before = corner();
  Touch(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Step();
  EXPECT_EQ(Fingers(), 1u);  // the first touch is the game's
  Touch(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Step(3);
  EXPECT_NE(corner(), before);
  EXPECT_FALSE(DebugPanel::visible());
  Touch(SDL_FINGERDOWN, 2, 505.0f / 540, 25.0f / 960);
  Step();
  EXPECT_EQ(Fingers(), 0u);
  Touch(SDL_FINGERUP, 2, 505.0f / 540, 25.0f / 960);
  Step(2);
  EXPECT_TRUE(DebugPanel::visible());
}

}  // namespace
