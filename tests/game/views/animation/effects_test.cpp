// Player effects and the attraction field.
#include "character_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "game/views/animation/animation_state_idle.h"
#include "game/views/animation/animation_state_run.h"
#include "game/views/effects/attraction_field.h"
#include "game/views/effects/player_fx_controller.h"

namespace animation_test {
namespace {

using engine::Vec3;

// The shared character with Idle and Run states, plus the effects component wired to a wind trail,
// a shot effect, two dust emitters and a cannon animator. Init is left to each test, and it must
// come after this wiring because it works on the dust list, which is filled only once the
// component exists.
class PlayerFxTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    AddState<AnimationStateIdle>();
    AddState<AnimationStateRun>();
    AddMachine();
    fx = root->AddComponent<PlayerFxController>();
    fx->animatorController = machine;
    fx->windFx = System("Wind");
    fx->onShootFx = System("Shot");
    fx->dustFx = {System("DustL"), System("DustR")};
    engine::GameObject* cannon = Make("Cannon", &root->transform());
    canon = cannon->AddComponent<engine::Animator>();
    std::string error;
    canon->SetController(engine::AnimatorController::FromJson(
        nlohmann::json::parse(
            R"({"layers": [{"name": "Base", "states": [{"name": "Rest"}, {"name": "Shoot", "length": 0.5}]}]})"),
        "cannon", error));
    fx->canonAnimator = canon;
  }
  engine::ParticleSystem* System(const std::string& name) {
    auto* p = Make(name, &root->transform())->AddComponent<engine::ParticleSystem>();
    // Nothing may start by itself, or the shot test's isPlaying check could pass without a shot.
    p->playOnAwake = false;
    return p;
  }
  PlayerFxController* fx = nullptr;
  engine::Animator* canon = nullptr;
};

TEST_F(PlayerFxTest, BoostTurnsTheTrailAndDustOnAndGrowsTheDust) {
  fx->Init();
  ASSERT_EQ(fx->_dustEmmitters.size(), 2u);
  // Init itself shrinks the dust to half size; the boost doubles it and the end of the boost
  // halves it again.
  for (auto* d : fx->dustFx) EXPECT_EQ(d->transform().localScale(), Vec3(0.5f));
  fx->OnBoostStarted();
  EXPECT_TRUE(fx->windFx->emissionEnabled);
  for (auto* d : fx->dustFx) {
    EXPECT_TRUE(d->emissionEnabled);
    EXPECT_EQ(d->transform().localScale(), Vec3(1.0f));
  }
  fx->OnBoostDone();
  EXPECT_FALSE(fx->windFx->emissionEnabled);
  for (auto* d : fx->dustFx) {
    EXPECT_FALSE(d->emissionEnabled);
    EXPECT_EQ(d->transform().localScale(), Vec3(0.5f));
  }
  // A trail that plays with emission off spawns nothing.
  fx->windFx->Play();
  // Playing and emitting are separate switches. The trail plays through these 30 frames, half a
  // second, with emission off; afterwards the boost turns emission on and particles appear without
  // a second Play.
  Step(30);
  EXPECT_EQ(fx->windFx->particleCount(), 0);
  fx->OnBoostStarted();
  Step(30);
  EXPECT_GT(fx->windFx->particleCount(), 0);
}

// Reset is called in the middle of a boost and from Run, so both the Idle state and the silent
// wind must come from it. Unlike OnBoostDone, it leaves the dust emitting.
TEST_F(PlayerFxTest, ResetReturnsToIdleAndStopsOnlyTheWind) {
  fx->Init();
  Step();
  machine->SetAnimationState(PlayerAnimationState::Run);
  fx->OnBoostStarted();
  fx->Reset();
  EXPECT_EQ(machine->CurrentState()->Type(), PlayerAnimationState::Idle);
  EXPECT_FALSE(fx->windFx->emissionEnabled);
  for (auto* d : fx->dustFx) EXPECT_TRUE(d->emissionEnabled);
}

TEST_F(PlayerFxTest, AShotPlaysTheEffectAndTheCannonFromItsStart) {
  fx->Init();
  // Starts the cannon halfway through Shoot, so a shot that merely let the running state go on
  // would leave the time at 0.5. No frame is stepped before the checks, which is why the time can
  // be compared with exactly 0.
  canon->Play("Shoot", 0, 0.5f);
  fx->OnBallThrowDuringFeverMode();
  EXPECT_TRUE(fx->onShootFx->isPlaying());
  EXPECT_EQ(canon->GetCurrentStateName(0), "Shoot");
  EXPECT_EQ(canon->GetCurrentStateNormalizedTime(0), 0.0f);
}

class AttractionFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  // Gravity is off so that the field is the only thing that moves a body; the exact position
  // checks depend on that.
  engine::RigidBody* Body(Vec3 at, const std::string& tag = "Pickable") {
    engine::GameObject* g = engine::Scene::Active().CreateObject("Body");
    g->setTag(tag);
    g->transform().setPosition(at);
    g->AddComponent<engine::SphereCollider>();
    auto* b = g->AddComponent<engine::RigidBody>();
    b->setUseGravity(false);
    return b;
  }
  // The field object stays at the origin and yOffset is zeroed, so bodies are pulled toward (0, 0,
  // 0). fieldTime keeps its default, which the timing test expects to be 5 seconds.
  AttractionField* Field() {
    auto* f = engine::Scene::Active().CreateObject("Field")->AddComponent<AttractionField>();
    f->effectedTags = {"Pickable"};
    f->yOffset = 0.0f;
    return f;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / kFps);
  }
  // Returns the world x, not a distance: the pulled bodies start at negative x, so a growing value
  // means they approach the field.
  static float Pulled(const engine::RigidBody* b) { return b->transform().position().x; }
};

TEST_F(AttractionFieldTest, PullsTaggedBodiesWithAnInverseSquareForce) {
  AttractionField* field = Field();
  field->forceValue = 4.0f;
  engine::RigidBody* near = Body(Vec3(-2, 0, 0));
  engine::RigidBody* far = Body(Vec3(-4, 0, 40));  // its own line, twice as far
  far->transform().setPosition(Vec3(-4, 0, 0));
  engine::GameObject* plain = engine::Scene::Active().CreateObject("NoBody");
  plain->setTag("Pickable");  // no rigid body: skipped
  engine::RigidBody* untagged = Body(Vec3(-2, 5, 0), "Other");
  field->ActivateField(true);
  Step(2);
  // The velocity is zeroed before each frame's force, so each frame's move is that frame's
  // force alone; the body twice as far gets a quarter of it.
  const float x0n = Pulled(near), x0f = Pulled(far);
  Step();
  const float moveNear = Pulled(near) - x0n, moveFar = Pulled(far) - x0f;
  EXPECT_GT(moveNear, 0.0f);
  // At distances 2 and 4 the ratio is (2/4)^2 = 0.25. The tolerance leaves room for the little way
  // both bodies have already moved in the first two frames.
  EXPECT_NEAR(moveFar / moveNear, 0.25f, 0.02f);
  EXPECT_EQ(untagged->transform().position(), Vec3(-2, 5, 0));
}

TEST_F(AttractionFieldTest, PullsForItsTimeAndAgainAfterAnotherActivation) {
  AttractionField* field = Field();
  engine::RigidBody* b = Body(Vec3(-3, 0, 0));
  field->ActivateField(true);
  // 299 frames are about 4.98 s, just inside the 5 s of the field.
  Step(5 * kFps - 1);
  EXPECT_LT(field->_timeSinceFieldActivated, 5.0f);
  EXPECT_GT(Pulled(b), -3.0f);
  // Three more frames make 302, about 5.03 s: past the end, with time for the last force to act.
  Step(3);
  const Vec3 stopped = b->transform().position();
  // Without gravity a body would coast on its last velocity, so it is cleared to show that no new
  // force arrives.
  b->setVelocity(Vec3(0.0f));
  Step(10);
  EXPECT_EQ(b->transform().position(), stopped);
  EXPECT_TRUE(field->fieldActive);  // still on, doing nothing
  // Activating a field that is still on starts its time again; it need not be switched off first.
  field->ActivateField(true);
  Step(3);
  EXPECT_GT(Pulled(b), stopped.x);

  field->fieldTime = 0.0f;  // without end
  // 360 frames are 6 s, longer than the earlier limit of 5 s, so a pull after them shows that a
  // time of 0 sets no limit.
  Step(6 * kFps);
  const float late = Pulled(b);
  Step(3);
  EXPECT_GT(Pulled(b), late);
  field->ActivateField(false);
  Step(2);  // the last force added still acts in the next physics step
  b->setVelocity(Vec3(0.0f));
  const Vec3 off = b->transform().position();
  Step(5);
  EXPECT_EQ(b->transform().position(), off);
}

// The offset lifts the pull point to exactly where the body sits, so the distance is 0 and an
// inverse square would divide by zero. The body must keep its exact position and gain no velocity.
// The finite check comes first so that a NaN is reported as such and not only as a wrong position.
TEST_F(AttractionFieldTest, ABodyAtThePointIsLeftAloneWithoutNaN) {
  AttractionField* field = Field();
  field->yOffset = 0.5f;
  engine::RigidBody* b = Body(Vec3(0, 0.5f, 0));
  field->ActivateField(true);
  Step(10);
  const Vec3 p = b->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(p, Vec3(0, 0.5f, 0));
  EXPECT_EQ(b->velocity(), Vec3(0.0f));
}

}  // namespace
}  // namespace animation_test
