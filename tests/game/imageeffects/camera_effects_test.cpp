/*
 * Renders a small scene through a camera and checks what image effects on the camera's object do
 * to the frame. SetUp builds the camera, floor and box; a test then adds components, steps the
 * runtime through Frame and compares pixels, pass counts or depth values. Components do their
 * Start work during a step, so a test that measures a filter or adds a wave runs a frame first.
 * The water test reuses the scene to compare a calm picture with a rippled one.
 */
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/imageeffects/black_and_white.h"
#include "game/imageeffects/dynamic_water.h"
#include "game/imageeffects/enable_depth.h"
#include "game/imageeffects/gaussian_blur.h"
#include "game/session/level/global_references.h"
#include "image_effects_fixture.h"

namespace ie {
namespace {
using engine::Vec3;
using engine::Vec4;

// A camera over an unlit red box on a green floor; effects go on the camera's object.
class CameraEffectsTest : public GlEffectsTest {
 protected:
  void SetUp() override {
    GlEffectsTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this check the scene
    // would still be built with no GL renderer installed.
    if (IsSkipped()) return;
    engine::RenderSettings::Reset();
    engine::RenderSettings::Get().fog = false;
    camera_ = scene().CreateObject("Main Camera");
    camera_->setTag("MainCamera");
    // The view ray falls 0.6 for each unit forward: from height 6 at z = -8 it reaches z = -1 at 6
    // - 4.2 = 1.8, so the centre pixel lands on the box.
    camera_->transform().SetPositionAndRotation({0, 6, -8},
                                                engine::LookRotation(Vec3(0, -0.6f, 1)));
    camera_->AddComponent<engine::Camera>();
    Add("Floor", "Plane", {0, 0, 0}, {3, 1, 3}, Vec4(0.1f, 0.7f, 0.2f, 1));
    Add("Box", "Box", {0, 1, 0}, {2, 2, 2}, Vec4(0.9f, 0.1f, 0.1f, 1));
  }
  void Add(const char* name, const char* mesh, Vec3 pos, Vec3 scale, Vec4 color) {
    engine::GameObject* go = scene().CreateObject(name);
    go->transform().setPosition(pos);
    go->transform().setLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    auto m = std::make_shared<engine::Material>(name, "Unlit");
    m->color = color;
    r->SetSharedMaterial(m);
  }
  // Steps one frame and reads that frame back, so each call also advances the scene by a sixtieth
  // of a second.
  Picture Frame() {
    Step();
    Picture p;
    EXPECT_TRUE(engine::Renderer::Get().ReadPixels(p.rgba, p.width, p.height));
    return p;
  }
  engine::GameObject* camera_ = nullptr;
};

TEST_F(CameraEffectsTest, ACameraWithoutEffectsCostsNoPass) {
  const Picture plain = Frame();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().imagePasses, 0);
  auto* grey = camera_->AddComponent<BlackAndWhite>();
  grey->setEnabled(false);
  const Picture disabled = Frame();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().imagePasses, 0);
  EXPECT_EQ(disabled.rgba, plain.rgba);
}

TEST_F(CameraEffectsTest, EffectsRunInOrderOnTheFrameBeforeTheOverlay) {
  const Picture plain = Frame();
  const std::uint8_t* red = plain.at(plain.width / 2, plain.height / 2);
  // Proves the centre pixel starts out clearly coloured; otherwise the grey check below could pass
  // without any filtering.
  ASSERT_GT(red[0], 150);
  ASSERT_LT(red[1], 60);

  camera_->AddComponent<GaussianBlur>();
  camera_->AddComponent<BlackAndWhite>();
  Frame();  // Start
  const Picture out = Frame();
  // Blur (two dispatches and a copy), grey (a copy), then the result into the frame.
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().imagePasses, 5);
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    ASSERT_EQ(out.rgba[i], out.rgba[i + 1]) << "pixel " << i / 4;
    ASSERT_EQ(out.rgba[i], out.rgba[i + 2]) << "pixel " << i / 4;
  }
  EXPECT_NE(out.rgba, plain.rgba);
}

TEST_F(CameraEffectsTest, EnableDepthKeepsTheDepthOfTheFrame) {
  camera_->AddComponent<EnableDepth>();
  Frame();
  ASSERT_TRUE(camera_->GetComponent<engine::Camera>()->renderDepthTexture);
  auto& device = static_cast<engine::GlImageDevice&>(engine::ImageDevice::Current());
  std::vector<float> depth;
  int w = 0, h = 0;
  ASSERT_TRUE(device.ReadCameraDepth(depth, w, h));
  ASSERT_EQ(w, 64);
  // Depth is stored row by row from the bottom: at 64 x 64 the centre is 32 * 64 + 32 = 2080 and
  // the top row's middle is 63 * 64 + 32 = 4064.
  const float box = depth[static_cast<std::size_t>(h / 2 * w + w / 2)];
  const float sky = depth[static_cast<std::size_t>((h - 1) * w + w / 2)];
  EXPECT_LT(box, 1.0f);
  EXPECT_GT(box, 0.0f);
  EXPECT_EQ(sky, 1.0f) << "nothing drawn at the top: the far plane";
}

TEST_F(CameraEffectsTest, RipplesBendTheWaterSurface) {
  scene().CreateObject("Globals")->AddComponent<GlobalReferences>();
  engine::GameObject* pool = scene().CreateObject("Water");
  pool->transform().setPosition({0, 2.5f, 0});
  pool->transform().setLocalScale({0.6f, 1, 0.6f});
  auto* r = pool->AddComponent<engine::MeshRenderer>();
  r->SetMesh("GridPlane");
  auto m = std::make_shared<engine::Material>("Water", "Water");
  m->color = Vec4(0.2f, 0.4f, 0.8f, 1);
  r->SetSharedMaterial(m);
  auto* water = pool->AddComponent<DynamicWater>();
  const Picture calm = Frame();
  // The wave must come after the first frame, because the water's Start clears the slots.
  water->AddWave(engine::Vec2(0.0f, 0.0f), 0.2f, 0.4f);
  // With the step inside Frame this makes 41 frames, about 0.68 s, well inside the ripple's 2.5 s
  // life.
  for (int i = 0; i < 40; ++i) Step();
  const Picture rippled = Frame();
  int changed = 0;
  for (std::size_t i = 0; i < calm.rgba.size(); i += 4) {
    // Blue is the water's strongest channel. The bytes widen to int before the subtraction, so the
    // difference can be negative.
    if (std::abs(calm.rgba[i + 2] - rippled.rgba[i + 2]) > 12) ++changed;
  }
  EXPECT_GT(changed, 40) << "a ring shows on the surface";
}

}  // namespace
}  // namespace ie
