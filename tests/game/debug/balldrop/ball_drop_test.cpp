/*
 * Checks a ball that, on reaching height zero, records a ripple in the water, zeroes its velocity
 * and moves to a random point high above. The fixture rebuilds a bare scene for each test, with
 * the wave data, the water and the ball as separate objects. A test places the ball by hand, steps
 * one frame and reads the result from the wave arrays, the body and the transform. The first frame
 * lets the components start, so tests that expect a ripple or splash spend one step before placing
 * the ball.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "game/debug/balldrop/ball_drop.h"
#include "game/debug/behaviours/register_behaviour_components.h"
#include "game/imageeffects/dynamic_water.h"
#include "game/session/level/global_references.h"

namespace {
using engine::Vec3;

class BallDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Random::Global().Seed(7);
    globals_ = scene().CreateObject("Globals")->AddComponent<GlobalReferences>();
    water_ = scene().CreateObject("Water")->AddComponent<DynamicWater>();
    ball_ = scene().CreateObject("Ball");
    ball_->transform().setPosition({0, 50, 0});
    body_ = ball_->AddComponent<engine::RigidBody>();
    // Without gravity the ball stays where a test puts it, so positions can be compared exactly.
    body_->setUseGravity(false);
    drop_ = ball_->AddComponent<BallDrop>();
    drop_->dynamicWater = water_;
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  void Step() { engine::Runtime::Get().StepFrame(1.0f / 60.0f); }

  GlobalReferences* globals_ = nullptr;
  DynamicWater* water_ = nullptr;
  engine::GameObject* ball_ = nullptr;
  engine::RigidBody* body_ = nullptr;
  BallDrop* drop_ = nullptr;
};

TEST_F(BallDropTest, AboveTheWaterNothingHappens) {
  // Just above the limit: 0.01 must leave the ball alone, while exactly 0 in the next test already
  // counts as a hit.
  ball_->transform().setPosition({3, 0.01f, 4});
  Step();
  EXPECT_EQ(globals_->waveCounter, 0);
  EXPECT_EQ(ball_->transform().position(), Vec3(3, 0.01f, 4));
}

TEST_F(BallDropTest, AtHeightZeroItRipplesTheWaterAndFallsAgainFromARandomPoint) {
  Step();  // globals and water start
  ball_->transform().setPosition({3, 0, 4});
  body_->setVelocity({0, -9, 0});
  // Seeded right before the step, so the respawn uses the first numbers of the sequence and a
  // second generator with seed 11 can replay them.
  engine::Random::Global().Seed(11);
  Step();
  EXPECT_EQ(globals_->waveCounter, 1);
  // The ripple takes x and z of the ball, 3 and 4, into slot 0, and the counter then moves on to
  // 1.
  EXPECT_EQ(globals_->collisionVectors[0], engine::Vec4(3, 4, 0.2f, 0));
  EXPECT_FLOAT_EQ(globals_->collisionWaveOffsets[0], 0.4f);
  EXPECT_EQ(body_->velocity(), Vec3(0.0f));

  // The same draws, in order: x, y, z, then three angles.
  engine::Random expected(11);
  // The draws are integers and the order of the calls matters: swapping two would give each a
  // different number from the sequence.
  int draws[6];
  draws[0] = expected.Range(0, 40);
  draws[1] = expected.Range(45, 60);
  draws[2] = expected.Range(-30, 50);
  for (int k = 3; k < 6; ++k) draws[k] = expected.Range(0, 360);
  const Vec3 pos(static_cast<float>(draws[0]), static_cast<float>(draws[1]),
                 static_cast<float>(draws[2]));
  const Vec3 euler(static_cast<float>(draws[3]), static_cast<float>(draws[4]),
                   static_cast<float>(draws[5]));
  EXPECT_EQ(ball_->transform().position(), pos);
  // A quaternion and its negative are the same rotation, so equal rotations may show as nearly 360
  // degrees; the smaller of the two angles is the real difference.
  const float angle = glm::degrees(
      glm::angle(ball_->transform().rotation() * glm::inverse(engine::FromEuler(euler))));
  EXPECT_LT(std::min(angle, 360.0f - angle), 0.05f);
  EXPECT_GE(pos.y, 45.0f);
}

TEST_F(BallDropTest, TheSplashStartsWhereTheBallFell) {
  engine::RegisterRenderComponents();
  RegisterBehaviourComponents();
  drop_->particlePF = "Prefabs/WaterSplash";
  Step();
  ball_->transform().setPosition({6, -0.5f, -3});
  body_->setVelocity({0, -9, 0});
  Step();
  engine::GameObject* splash = scene().Find("WaterSplash");
  ASSERT_NE(splash, nullptr);
  // The ball has already respawned by now, so 6 and -3 show that the splash used the position
  // before the move.
  EXPECT_EQ(splash->transform().position().x, 6.0f);
  EXPECT_EQ(splash->transform().position().z, -3.0f);
  EXPECT_EQ(splash->transform().rotation(), engine::Identity());
  auto* particles = splash->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  ASSERT_GT(particles->particleCount(), 0);
  for (const auto& p : particles->particles()) {
    // Horizontal distance from (6, -3); adding 3 to z subtracts the splash's -3.
    EXPECT_LT(glm::length(engine::Vec2(p.position.x - 6.0f, p.position.z + 3.0f)), 3.0f);
  }
}

TEST_F(BallDropTest, BelowTheWaterItRespawnsOnceAndTheDrawsStayInRange) {
  Step();
  for (int i = 0; i < 50; ++i) {
    ball_->transform().setPosition({1, -2.0f, 1});
    Step();
    const Vec3 p = ball_->transform().position();
    // Integer draws leave out the upper bound, so Range(0, 40) gives at most 39, and likewise 59
    // and 49 below.
    ASSERT_GE(p.x, 0.0f);
    ASSERT_LE(p.x, 39.0f);
    ASSERT_GE(p.y, 45.0f);
    ASSERT_LE(p.y, 59.0f);
    ASSERT_GE(p.z, -30.0f);
    ASSERT_LE(p.z, 49.0f);
  }
  // The counter wraps after ten waves, so fifty drops bring it back to 0.
  EXPECT_EQ(globals_->waveCounter, 50 % 10);
}

}  // namespace
