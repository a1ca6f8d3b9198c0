#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/frame_data.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;
using engine::Vec4;

class LineRendererTest : public SceneTest {
 protected:
  engine::LineRenderer* Line(std::vector<Vec3> points) {
    auto* l = scene().CreateObject("Rope")->AddComponent<engine::LineRenderer>();
    l->SetPositions(points);
    return l;
  }
  engine::FrameData Build() {
    engine::FrameData f;
    builder_.Build(engine::Camera::main(), 180, 320, f);
    return f;
  }
  engine::FrameBuilder builder_;
};

TEST_F(LineRendererTest, PositionsCanBeSetOneByOneAndBadIndicesAreRefused) {
  auto* l = Line({});
  l->setPositionCount(2);
  EXPECT_EQ(l->GetPosition(1), Vec3(0));
  l->SetPosition(0, {1, 2, 3});
  l->SetPosition(1, {4, 5, 6});
  engine::LogCapture log;
  l->SetPosition(2, {9, 9, 9});
  l->SetPosition(-1, {9, 9, 9});
  EXPECT_TRUE(log.Contains("SetPosition index 2"));
  EXPECT_EQ(l->positionCount(), 2);
  EXPECT_EQ(l->GetPosition(1), Vec3(4, 5, 6));
  l->setPositionCount(3);
  EXPECT_EQ(l->GetPosition(0), Vec3(1, 2, 3));  // growing keeps the points there were
  l->setPositionCount(-4);
  EXPECT_EQ(l->positionCount(), 0);
}

// A rope held in the hand (every point in one place) draws nothing; any edit that moves a
// point apart, by either setter or by growing, draws it again, and back together it is gone.
TEST_F(LineRendererTest, PointsInOnePlaceDrawNothingUntilOneMoves) {
  MakeCamera({0, 0, -10});
  auto* rope = Line({{1, 1, 0}, {1, 1, 0}});
  auto drawn = [&] { return Build().lineVertices.size(); };
  EXPECT_EQ(drawn(), 0u);
  rope->SetPosition(1, {1, 3, 0});
  EXPECT_EQ(drawn(), 4u);
  rope->SetPosition(1, {1, 1, 0});
  EXPECT_EQ(drawn(), 0u);
  rope->setPositionCount(3);  // the new point is at the origin
  EXPECT_EQ(drawn(), 6u);
  rope->SetPositions({{2, 0, 0}, {2, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(drawn(), 0u);
  rope->SetPositions({{2, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  EXPECT_EQ(drawn(), 6u);
}

TEST_F(LineRendererTest, RibbonsFaceTheCameraWithWidthsRunningFromStartToEnd) {
  MakeCamera({0, 0, -10});
  auto* rope = Line({{0, -1, 0}, {0, 0, 0}, {0, 3, 0}});
  rope->startWidth = 0.2f;
  rope->endWidth = 0.6f;
  rope->startColor = Vec4(1, 0, 0, 1);
  rope->endColor = Vec4(0, 0, 1, 1);
  engine::FrameData f = Build();
  ASSERT_EQ(f.lineVertices.size(), 6u);
  ASSERT_EQ(f.lineIndices.size(), 12u);
  // Vertical line seen from -z: the ribbon spreads along x, half the width each side.
  EXPECT_NEAR(std::abs(f.lineVertices[0].position.x - f.lineVertices[1].position.x), 0.2f, 1e-4f);
  EXPECT_NEAR(std::abs(f.lineVertices[4].position.x - f.lineVertices[5].position.x), 0.6f, 1e-4f);
  EXPECT_NEAR(f.lineVertices[0].position.z, 0, 1e-4f);
  EXPECT_EQ(f.lineVertices[0].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(f.lineVertices[4].color, Vec4(0, 0, 1, 1));
  EXPECT_NEAR(f.lineVertices[2].color.r, 0.5f, 1e-5f);

  // Hidden ropes: both points in the hand, zero widths, or a single point draw nothing.
  rope->SetPositions({{1, 1, 1}, {1, 1, 1}});
  EXPECT_TRUE(Build().lineIndices.empty());
  rope->SetPositions({{0, 0, 0}, {0, 1, 0}});
  rope->SetWidth(0);
  EXPECT_TRUE(Build().lineIndices.empty());
  rope->SetWidth(0.1f);
  rope->setPositionCount(1);
  EXPECT_TRUE(Build().lineIndices.empty());
  // Thousands of ropes share one buffer (one draw call).
  rope->setEnabled(false);
  for (int i = 0; i < 1000; ++i) Line({{float(i) * 0.01f, 0, 0}, {0, 32, 20}});
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 2);  // sky + ropes
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().triangles, 1 + 2000);
}

TEST_F(LineRendererTest, LocalSpacePointsFollowTheObject) {
  auto* l = Line({{0, 0, 0}, {0, 1, 0}});
  l->useWorldSpace = false;
  l->transform().setPosition({5, 0, 0});
  EXPECT_EQ(l->WorldPosition(1), Vec3(5, 1, 0));
  l->useWorldSpace = true;
  EXPECT_EQ(l->WorldPosition(1), Vec3(0, 1, 0));
}

class ParticleSystemTest : public SceneTest {
 protected:
  engine::ParticleSystem* System(const char* name = "Fx", engine::Transform* parent = nullptr) {
    engine::GameObject* g = scene().CreateInactiveObject(name, parent);
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 60;
    ps->startLifetime = {1, 1};
    ps->randomSeed = 7;
    g->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, RateEmitsOverTimeAndParticlesDieAtTheirLifetime) {
  auto* ps = System();
  Step(30);
  EXPECT_EQ(ps->particleCount(), 0);  // not playing
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Step(30);  // half a second at 60 per second
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  Step(90);  // steady state: a second's worth alive
  EXPECT_NEAR(ps->particleCount(), 60, 1);
  for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  const int atStop = ps->particleCount();
  Step(30);
  EXPECT_LT(ps->particleCount(), atStop);  // no new ones; old ones die out
  EXPECT_GT(ps->particleCount(), 0);
  Step(31);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsCapsGravityAndOneShotEnd) {
  auto* ps = System();
  ps->rateOverTime = 0;
  ps->looping = false;
  ps->duration = 1;
  ps->bursts = {{0.0f, 20}, {0.5f, 5}};
  ps->startLifetime = {3, 3};
  ps->startSpeed = {0, 0};
  ps->gravityModifier = 1;
  ps->simulationSpace = engine::ParticleSpace::World;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 20);  // the burst at 0 fires on play
  Step(31);
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_LT(ps->particles()[0].position.y, -0.5f);  // fell about g t^2 / 2
  Step(40);  // past the duration: a one-shot stops emitting but its particles live on
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  Step(115);  // the first burst has died (3 s), the later one lives until 3.5 s
  EXPECT_EQ(ps->particleCount(), 5);
  Step(30);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  ps->maxParticles = 10;
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystemsUnlessAskedNotTo) {
  auto* parent = System("Wind");
  auto* child = System("Streaks", &parent->transform());
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  Step(10);
  EXPECT_GT(child->particleCount(), 0);
  parent->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0);
  parent->Play();
  Step(5);
  parent->Clear();
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_TRUE(child->isPlaying());

  // Deactivating the object stops and empties the system; play-on-awake restarts it.
  child->playOnAwake = true;
  child->gameObject().SetActive(false);
  EXPECT_FALSE(child->isPlaying());
  child->gameObject().SetActive(true);
  EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  auto* a = System("A");
  auto* b = System("B");
  a->startSpeed = b->startSpeed = {1, 5};
  a->Play();
  b->Play();
  Step(20);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i) {
    EXPECT_EQ(a->particles()[static_cast<std::size_t>(i)].velocity,
              b->particles()[static_cast<std::size_t>(i)].velocity);
  }
}

}  // namespace
}  // namespace rt
