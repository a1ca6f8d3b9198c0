/*
 * Draws a full scene with the GL renderer and judges it by its pixels. The test sets out a road,
 * two crowds, ropes, a ring with a label and some dust, all seen through a camera that a virtual
 * camera steers. After twenty frames it saves a screenshot and reads the frame back into the
 * fixture's buffer. World points are then projected through the same camera to find the pixels to
 * check, so the frames have to run before anything is projected.
 */
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera_brain.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/virtual_camera.h"
#include "engine/render/world_text.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;
using engine::Vec4;

// The kind of frame the game shows: a course, a blue crowd on ropes, a red crowd ahead, a
// "+10" ring, dust, blob shadows, seen by a following virtual camera.
class SceneImageTest : public GlSceneTest {
 protected:
  engine::MeshRenderer* Add(const char* mesh, Vec3 at, Vec3 scale,
                            std::shared_ptr<engine::Material> m) {
    engine::GameObject* g = scene().CreateObject(mesh);
    g->transform().setPosition(at);
    g->transform().setLocalScale(scale);
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    // Renderers given the same material share it; nothing here asks for a private copy.
    r->SetSharedMaterial(std::move(m));
    return r;
  }
};

TEST_F(SceneImageTest, ACrowdOnTheCourseReadsInColourAndDepth) {
  auto road = std::make_shared<engine::Material>("Road");
  road->color = Vec4(0.93f, 0.9f, 0.85f, 1);
  auto blue = std::make_shared<engine::Material>("Blue");
  blue->color = Vec4(0.13f, 0.59f, 0.95f, 1);
  auto red = std::make_shared<engine::Material>("Red");
  red->color = Vec4(0.96f, 0.26f, 0.21f, 1);
  auto ring = std::make_shared<engine::Material>("Ring");
  ring->color = Vec4(1.0f, 0.92f, 0.23f, 1);
  ring->EnableKeyword("_EMISSION");
  ring->SetColor("_EmissionColor", Vec4(0.2f, 0.18f, 0.0f, 1));

  // One unit thick and centred at y = -0.5, so the surface lies at y = 0, where the characters
  // stand. It reaches 7 to either side.
  Add("Box", {0, -0.5f, 100}, {14, 1, 240}, road);
  engine::GameObject* target = scene().CreateObject("CameraTarget");
  target->transform().setPosition({0, 2, 0});
  engine::Camera* cam = MakeCamera();
  cam->gameObject().AddComponent<engine::CameraBrain>();
  auto* vcam = scene().CreateObject("GameCamera")->AddComponent<engine::VirtualCamera>();
  vcam->SetFollow(target);
  // With the target at (0, 2, 0) this asks for a camera at (0, 11, -14), and the look-at offset
  // aims it at (0, 2, 10). The pose MakeCamera gave is only a starting point.
  vcam->followOffset = Vec3(0, 9, -14);
  vcam->SetLookAt(target);
  vcam->lookAtOffset = Vec3(0, 0, 10);

  std::vector<engine::MeshRenderer*> crowd;
  for (int i = 0; i < 60; ++i) {
    // Ten to a row, with i / 10 an integer division: i = 34 stands at x = 4 * 0.9 - 4 = -0.4, z =
    // 3 * 0.9 = 2.7.
    auto* c = Add("Character", {(i % 10) * 0.9f - 4.0f, 0, (i / 10) * 0.9f}, Vec3(1), blue);
    c->castBlobShadow = true;
    // Arms up toward the rope.
    c->SetPartLocalRotation(c->FindPart("UpperArmR"), engine::FromEuler({0, 0, 160}));
    auto* rope = c->gameObject().AddComponent<engine::LineRenderer>();
    // The hand's position is read after the arm was turned; read earlier, the rope would start
    // where the hand used to be.
    rope->SetPositions({c->PartWorldPosition(c->FindPart("HandR")), Vec3(0, 28, 24)});
    rope->SetWidth(0.05f);
    rope->SetColor(Vec4(0.3f, 0.2f, 0.1f, 1));
    crowd.push_back(c);
  }
  for (int i = 0; i < 40; ++i) {
    Add("Character", {(i % 8) * 0.9f - 3.2f, 0, 40.0f + (i / 8) * 0.9f}, Vec3(1), red)
        ->castBlobShadow = true;
  }
  Add("Torus", {0, 3.5f, 22}, Vec3(8), ring);
  auto* label = scene().CreateObject("Label")->AddComponent<engine::WorldText>();
  label->text = "+10";
  label->characterSize = 2.5f;
  label->color = Vec4(0.15f, 0.2f, 0.6f, 1);
  // The same point as the ring's centre, so the text sits in its opening.
  label->transform().setPosition({0, 3.5f, 22});

  // Set up while inactive, so activation starts the system with these values instead of its
  // defaults.
  engine::GameObject* dust = scene().CreateInactiveObject("Dust");
  dust->transform().setPosition({0, 0.2f, 6});
  auto* ps = dust->AddComponent<engine::ParticleSystem>();
  ps->rateOverTime = 80;
  ps->startLifetime = {0.8f, 1.2f};
  ps->startSpeed = {1, 3};
  ps->startSize = {0.3f, 0.6f};
  ps->shape = engine::ParticleShape::Sphere;
  ps->startColor = Vec4(1, 1, 1, 0.8f);
  dust->SetActive(true);

  gl().Resize(360, 640);
  // A third of a second at the default step: at 80 per second, about 27 dust particles have been
  // emitted.
  Step(20);
  const auto out = std::filesystem::path(RS_BINARY_DIR) / "test_render_out" / "crowd.png";
  ASSERT_TRUE(engine::Renderer::Get().SaveScreenshot(out.string()));
  // Also updates width_ and height_, which Pixel needs now that the frame is larger than the
  // fixture's usual size.
  ASSERT_TRUE(engine::Renderer::Get().ReadPixels(pixels_, width_, height_));

  // Blue clones where the nearest one projects; red ones further up the screen, smaller.
  const Vec3 nearClone =
      cam->WorldToScreenPoint(crowd[4]->transform().position() + Vec3(0, 1.2f, 0));
  // Clone 4 is in the front row at x = -0.4, close to the middle. The point is 1.2 above its feet,
  // so it lands on the body and not on the road.
  const Vec4 c = Pixel(static_cast<int>(nearClone.x), static_cast<int>(nearClone.y));
  EXPECT_GT(c.b, c.r + 0.25f) << "a clone should read blue";
  int redPixels = 0;
  for (int y = height_ / 2; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vec4 p = Pixel(x, y);
      // Red must lead both other channels. Going by the material colours, the red crowd passes
      // (0.96 against 0.26 and 0.21), while the yellow ring fails on green (1.0 against 0.92).
      if (p.r > p.g + 0.25f && p.r > p.b + 0.25f) ++redPixels;
    }
  }
  EXPECT_GT(redPixels, 20);
  // A blob shadow darkens the road next to a clone's feet.
  const Vec3 besideFeet =
      cam->WorldToScreenPoint(crowd[0]->transform().position() + Vec3(0, 0, -0.35f));
  const Vec4 shadowed = Pixel(static_cast<int>(besideFeet.x), static_cast<int>(besideFeet.y));
  // The crowd spans x from -4 to 4.1, so 6.5 is clear of it and still on the road.
  const Vec3 open = cam->WorldToScreenPoint(Vec3(6.5f, 0, 0));
  const Vec4 bare = Pixel(static_cast<int>(open.x), static_cast<int>(open.y));
  EXPECT_LT(shadowed.r + shadowed.g + shadowed.b, bare.r + bare.g + bare.b - 0.2f);
  const engine::FrameStats s = engine::Renderer::Get().lastFrameStats();
  // With 100 characters and 60 ropes, one call per object would go far past this limit, so it
  // holds only if objects are drawn together.
  EXPECT_LE(s.drawCalls, 12);
}

}  // namespace
}  // namespace rt
