#include "engine/render/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec2;
using engine::Vec3;

class CameraTest : public SceneTest {};

TEST_F(CameraTest, WorldAndScreenPointsRoundTripForAnyPose) {
  struct Case {
    Vec3 position;
    Vec3 euler;
    float fov;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60},
      {{3, 12, -20}, {25, 0, 0}, 40},   // looking down at the course
      {{-4, 2, 7}, {-10, 135, 5}, 75},  // turned around and rolled
  };
  const Vec3 screens[] = {{90, 160, 10}, {0, 0, 1}, {179, 319, 250}, {30, 300, 0.5f}};
  for (const Case& c : cases) {
    engine::Camera* cam = MakeCamera(c.position, engine::FromEuler(c.euler));
    cam->fieldOfView = c.fov;
    for (const Vec3& s : screens) {
      const Vec3 world = cam->ScreenToWorldPoint(s);
      const Vec3 back = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, s.x, 1e-2f);
      EXPECT_NEAR(back.y, s.y, 1e-2f);
      EXPECT_NEAR(back.z, s.z, 1e-3f * std::max(1.0f, s.z));
      // The ray through the point passes through the world point.
      const engine::CameraRay ray = cam->ScreenPointToRay(Vec2(s));
      const float along = glm::dot(world - ray.origin, ray.direction);
      EXPECT_LT(engine::Distance(ray.GetPoint(along), world), 1e-3f * std::max(1.0f, s.z));
    }
    engine::GameObject::Destroy(&cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenConventionsFollowThePortraitScreen) {
  engine::Camera* cam = MakeCamera({0, 0, 0});
  ASSERT_EQ(engine::Screen::width(), 180);
  // Straight ahead is the centre; +x world is right, +y world is up; depth is distance ahead.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 90, 1e-3f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).y, 160, 1e-3f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 90);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, 160);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).z, 5, 1e-4f);
  // Depth 0 is the camera itself, whatever the pixel (the input code relies on this).
  const Vec3 p = cam->ScreenToWorldPoint({17, 250, 0});
  EXPECT_LT(engine::Distance(p, cam->transform().position()), 1e-5f);
  // The vertical field of view spans the screen height.
  const float tanHalf = std::tan(30.0f * engine::kDeg2Rad);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, tanHalf * 10, 10}).y, 320, 1e-2f);
  EXPECT_NEAR(cam->aspect(), 180.0f / 320.0f, 1e-6f);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedEnabledOne) {
  EXPECT_EQ(engine::Camera::main(), nullptr);
  engine::GameObject* plain = scene().CreateObject("Plain");
  auto* other = plain->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), other);  // nothing tagged: any camera
  engine::Camera* tagged = MakeCamera();
  EXPECT_EQ(engine::Camera::main(), tagged);
  tagged->setEnabled(false);
  EXPECT_EQ(engine::Camera::main(), other);
  tagged->setEnabled(true);
  engine::GameObject::Destroy(&tagged->gameObject());
  EXPECT_EQ(engine::Camera::main(), other);
}

}  // namespace
}  // namespace rt
