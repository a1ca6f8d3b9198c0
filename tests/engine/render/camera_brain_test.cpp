#include "engine/render/camera_brain.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/virtual_camera.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;

class CameraBrainTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    cam_ = MakeCamera();
    brain_ = cam_->gameObject().AddComponent<engine::CameraBrain>();
  }
  engine::VirtualCamera* Vcam(const char* name, Vec3 at, int priority) {
    engine::GameObject* g = scene().CreateObject(name);
    g->transform().setPosition(at);
    auto* v = g->AddComponent<engine::VirtualCamera>();
    v->SetPriority(priority);
    return v;
  }
  Vec3 CamPos() const { return cam_->transform().position(); }
  engine::Camera* cam_ = nullptr;
  engine::CameraBrain* brain_ = nullptr;
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndBlendsToANewOneWithEaseInOut) {
  auto* start = Vcam("Start", {0, 10, -20}, 10);
  auto* game = Vcam("Game", {0, 5, 0}, 1);
  start->fieldOfView = 40;
  game->fieldOfView = 70;
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), start);
  EXPECT_EQ(CamPos(), Vec3(0, 10, -20));  // the first camera is a cut
  EXPECT_FLOAT_EQ(cam_->fieldOfView, 40);
  EXPECT_FALSE(brain_->isBlending());

  start->SetPriority(1);
  game->SetPriority(10);
  // 0.5 s at 60 fps: the blend is under way after a frame, half done by its middle, done at its
  // end.
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), game);
  EXPECT_TRUE(brain_->isBlending());
  const float earlyZ = CamPos().z;
  EXPECT_GT(earlyZ, -20.0f);
  EXPECT_LT(earlyZ, -19.5f);  // eases in: slow start
  Step(14);                   // 15 frames = 0.25 s
  EXPECT_NEAR(CamPos().z, -10.0f, 0.05f);
  EXPECT_NEAR(cam_->fieldOfView, 55.0f, 0.1f);
  Step(15);
  EXPECT_FALSE(brain_->isBlending());
  EXPECT_EQ(CamPos(), Vec3(0, 5, 0));
  EXPECT_FLOAT_EQ(cam_->fieldOfView, 70);
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheLastChangedAndDisabledCamerasDropOut) {
  auto* start = Vcam("Start", {0, 0, 0}, 10);
  auto* game = Vcam("Game", {1, 0, 0}, 1);
  auto* win = Vcam("Win", {2, 0, 0}, 1);
  brain_->defaultBlendTime = 0;  // cut, to read positions directly
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), start);
  // The battle set-up: start 1, game 10, win 10 in that order; win was raised last.
  start->SetPriority(1);
  game->SetPriority(10);
  win->SetPriority(10);
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), win);
  EXPECT_EQ(CamPos(), Vec3(2, 0, 0));
  // Setting the same values again changes nothing.
  game->SetPriority(10);
  win->SetPriority(10);
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), win);
  win->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), game);
  game->setEnabled(false);
  start->setEnabled(false);
  Step();
  EXPECT_EQ(brain_->activeVirtualCamera(), nullptr);
  EXPECT_EQ(CamPos(), Vec3(1, 0, 0));  // with nothing to show the camera stays put
}

TEST_F(CameraBrainTest, FollowAndLookAtTargetsAndACutBlendContinuesFromWhatWasOnScreen) {
  engine::GameObject* player = scene().CreateObject("Target");
  auto* a = Vcam("A", {0, 0, 0}, 10);
  a->SetFollow(player);
  a->followOffset = Vec3(0, 6, -10);
  a->SetLookAt(player);
  auto* b = Vcam("B", {0, 30, 0}, 1);
  auto* c = Vcam("C", {50, 0, 0}, 0);
  Step();
  player->transform().setPosition({0, 2, 40});
  Step();
  EXPECT_LT(engine::Distance(CamPos(), Vec3(0, 8, 30)), 1e-4f);
  const Vec3 toTarget = glm::normalize(Vec3(0, -6, 10));
  EXPECT_GT(glm::dot(cam_->transform().forward(), toTarget), 0.9999f);

  b->SetPriority(20);
  Step(10);
  ASSERT_TRUE(brain_->isBlending());
  const Vec3 midBlend = CamPos();
  c->SetPriority(30);
  Step();
  // The new blend starts from the interrupted view, not from either camera.
  EXPECT_LT(engine::Distance(CamPos(), midBlend), 0.5f);
  EXPECT_EQ(brain_->activeVirtualCamera(), c);
  Step(40);
  EXPECT_EQ(CamPos(), Vec3(50, 0, 0));
}

TEST_F(CameraBrainTest, ImpulsesShakeTheLiveCameraBrieflyAndDieAway) {
  auto* v = Vcam("Game", {0, 5, -10}, 10);
  engine::GameObject* src = scene().CreateObject("CameraShakeSource");
  auto* source = src->AddComponent<engine::CameraImpulseSource>();
  source->amplitude = 0.8f;
  source->frequency = 10;
  source->duration = 0.5f;
  Step();
  EXPECT_EQ(CamPos(), Vec3(0, 5, -10));
  source->GenerateImpulse();
  EXPECT_TRUE(v->shaking());
  float maxOffset = 0;
  for (int i = 0; i < 28; ++i) {
    Step();
    const float d = engine::Distance(CamPos(), Vec3(0, 5, -10));
    EXPECT_LE(d, 0.8f * 1.5f);
    maxOffset = std::max(maxOffset, d);
  }
  EXPECT_GT(maxOffset, 0.05f);
  Step(4);  // past the duration
  EXPECT_FALSE(v->shaking());
  EXPECT_EQ(CamPos(), Vec3(0, 5, -10));

  // A disabled virtual camera no longer listens.
  const std::size_t listeners = engine::CameraImpulses::listenerCount();
  v->setEnabled(false);
  EXPECT_EQ(engine::CameraImpulses::listenerCount(), listeners - 1);
}

}  // namespace
}  // namespace rt
