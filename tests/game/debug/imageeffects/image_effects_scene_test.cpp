// The ImageEffects scene on the offscreen renderer: keys switch the camera's effects, the ball
// keeps splashing into the pool. One scene build is shared by the checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/post_effect.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "game/debug/imageeffects/image_effect_switcher.h"
#include "game/session/boot/game_boot.h"
#include "game/session/level/global_references.h"

namespace {

struct Shot {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
};

class ImageEffectsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::GLRendererOptions o;
    o.offscreen = true;
    o.width = 180;
    o.height = 320;
    std::string error;
    auto r = engine::GLRenderer::Create(o, &error);
    if (!r) GTEST_SKIP() << "no OpenGL context: " << error;
    engine::Renderer::Install(std::move(r));
    engine::Input::Install();
    GameBoot::RegisterAllComponents();
    root_ = engine::Resources::CloneTemplate("Scenes/ImageEffects");
    ASSERT_NE(root_, nullptr);
    camera_ = engine::Runtime::Get().scene().Find("MainCamera");
    ASSERT_NE(camera_, nullptr);
    switcher_ = camera_->GetComponent<ImageEffectSwitcher>();
    ASSERT_NE(switcher_, nullptr);
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::Renderer::Install(nullptr);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  void Press(const char* key) {
    engine::InputScriptEntry e;
    e.type = engine::InputScriptEntry::Type::Key;
    e.key = key;
    engine::Input::Inject(e);
    Step(3);  // the press, then the effect's start-up frames
  }
  Shot Take(const std::string& name) {
    Shot s;
    EXPECT_TRUE(engine::Renderer::Get().ReadPixels(s.rgba, s.width, s.height));
    // Kept for looking at by eye.
    const auto dir = std::filesystem::path(RS_BINARY_DIR) / "imageeffects_scene";
    engine::WritePng((dir / (name + ".png")).string(), s.rgba, s.width, s.height);
    return s;
  }
  std::vector<std::string> Enabled() const {
    std::vector<std::string> out;
    for (engine::PostEffect* e : camera_->GetComponents<engine::PostEffect>()) {
      if (e->enabled()) out.emplace_back(e->typeName());
    }
    return out;
  }
  engine::GameObject* root_ = nullptr;
  engine::GameObject* camera_ = nullptr;
  ImageEffectSwitcher* switcher_ = nullptr;
};

TEST_F(ImageEffectsSceneTest, KeysSwitchTheEffectsAndTheBallRipplesThePool) {
  Step(2);
  EXPECT_TRUE(Enabled().empty()) << "no effect at start";
  EXPECT_TRUE(camera_->GetComponent<engine::Camera>()->renderDepthTexture);

  // The ball starts low: by now it has splashed and its ripple spreads.
  Step(90);
  auto* globals = engine::Runtime::Get().scene().Find("Globals")->GetComponent<GlobalReferences>();
  EXPECT_GE(globals->waveCounter, 1) << "the ball reached the water";
  EXPECT_TRUE(globals->wavesIsMoving[0]);
  const Shot none = Take("0_None");

  const char* names[] = {"ConvolutionKernel", "GaussianBlur", "BilateralBlur", "EdgeDetection",
                         "Pixelate",          "Posterize",    "BlackAndWhite"};
  int changed[8] = {};
  for (int i = 1; i <= 7; ++i) {
    Press(std::to_string(i).c_str());
    ASSERT_EQ(Enabled(), std::vector<std::string>{names[i - 1]}) << "key " << i;
    const Shot shot = Take(std::to_string(i) + "_" + names[i - 1]);
    int differing = 0;
    for (std::size_t p = 0; p < shot.rgba.size(); p += 4) {
      if (std::abs(shot.rgba[p] - none.rgba[p]) + std::abs(shot.rgba[p + 1] - none.rgba[p + 1]) >
          24)
        ++differing;
    }
    changed[i] = differing;
  }
  const int pixels = none.width * none.height;
  // The identity filter changes nothing but the moving water and ball; the others change the
  // picture, the edge-preserving blur less of it than the Gaussian.
  EXPECT_LT(changed[1], pixels / 10);
  for (int i : {2, 4, 5, 6, 7}) EXPECT_GT(changed[i], pixels / 50) << names[i - 1];
  EXPECT_GT(changed[3], 0);
  EXPECT_LT(changed[3], changed[2]);
  Press("0");
  EXPECT_TRUE(Enabled().empty());
}

}  // namespace
