/*
 * Checks the life cycle of the leader, clone, enemy and player views, and the switch between
 * animation and physics in the ragdoll. Most tests first put a view into a state that differs from
 * the expected one, then call Link, Show or Update and see what was reset and what was kept. The
 * label and wind tests also change the output directly, which reveals whether a repeated call
 * writes to it again. The ragdoll tests stand apart and build their own body.
 */
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/ragdoller.h"
#include "tests/game/views/characters/character_fixture.h"

namespace {

using engine::Vec3;

// Shows the leader twice. Between the two calls the crowd, the herd radius and the agent are
// filled with other values, so the second Show has something to clear.
TEST_F(CharacterTest, ShowStartsAFreshAgentAndCrowd) {
  auto* leader = MakeLeader(Vec3(2, 3, 4));
  leader->transform().setEulerAngles(Vec3(0, 90, 0));
  leader->Show();
  CloneViewController* old = MakeClone(*leader);
  leader->deadClones.push_back(old);
  leader->herdRadius = 7.0f;
  leader->agent().velocity = Vec3(1, 1, 1);
  leader->agent().hookR = 30.0f;
  // Brings currentCount to 1, so the 0 expected below has to come from Show.
  leader->Update();

  leader->transform().setPosition(Vec3(5, 0, -1));
  leader->Show();

  const Agent& a = leader->agent();
  EXPECT_EQ(a.position, Vec3(5, 0, -1));
  // A yaw of 90 degrees turns the forward axis from +z to +x, so the agent's direction follows the
  // transform's rotation.
  EXPECT_NEAR(a.direction.x, 1.0f, 1e-5f);
  EXPECT_NEAR(a.direction.z, 0.0f, 1e-5f);
  EXPECT_EQ(a.velocity, Vec3(0));
  EXPECT_EQ(a.acceleration, Vec3(0));
  EXPECT_EQ(a.hookR, 0.0f);
  EXPECT_TRUE(leader->clones.empty());
  EXPECT_TRUE(leader->deadClones.empty());
  EXPECT_EQ(leader->herdRadius, 1.0f);
  EXPECT_EQ(leader->currentCount, 0);
  EXPECT_TRUE(leader->alive);
}

TEST_F(CharacterTest, CountLabelIsWrittenOnlyWhenTheCountChanges) {
  auto* leader = MakeLeader();
  leader->Show();
  engine::WorldText& label = *leader->cloneCountText;
  // A marker text that the view would not write itself: if it survives Update, the label was not
  // touched.
  label.SetText("untouched");
  leader->Update();
  EXPECT_EQ(label.text, "untouched");  // 0 clones is what Show assumed

  MakeClone(*leader);
  MakeClone(*leader);
  leader->Update();
  EXPECT_EQ(label.text, "2");
  EXPECT_EQ(leader->currentCount, 2);

  label.SetText("untouched");
  leader->Update();
  EXPECT_EQ(label.text, "untouched");

  // Dropping to 0 is a change from 2 and must be written, although 0 was skipped right after Show.
  leader->clones.clear();
  leader->Update();
  EXPECT_EQ(label.text, "0");
}

TEST_F(CharacterTest, CountLabelFollowsTheFrameLoop) {
  auto* leader = MakeLeader();
  leader->Show();
  MakeClone(*leader);
  // Update is not called by hand here; the runtime's frame has to reach it.
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  EXPECT_EQ(leader->cloneCountText->text, "1");
}

TEST_F(CharacterTest, LinkWithoutARootEntersIdleWithoutEffects) {
  auto* leader = MakeLeader();
  leader->Show();
  CloneViewController* clone = MakeClone(*leader);
  leader->ChangeState(CharacterState::Flying);
  // Clears the trigger that Flying set, so a trigger fired again by Link would be visible.
  clone->animator->ResetTrigger("Fly");
  // Set after the change to Flying, so the check below sees what Link alone does to it.
  leader->agent().velocity = Vec3(1, 2, 3);
  leader->Link();
  EXPECT_EQ(leader->characterState, CharacterState::Idle);
  EXPECT_EQ(leader->agent().velocity, Vec3(1, 2, 3));
  EXPECT_FALSE(clone->animator->GetBool("Fly"));
  EXPECT_EQ(leader->gameData, &game);  // kept: no Main to take a record from
}

TEST_F(CharacterTest, CloneShowResetsItsOwnState) {
  auto* leader = MakeLeader();
  CloneViewController* clone = MakeClone(*leader);
  // Each field gets a value other than its default, so the checks can't pass on a fresh clone's
  // values.
  clone->characterState = CharacterState::Battle;
  clone->velocity = Vec3(3, 0, 1);
  clone->alive = false;
  clone->offset = Vec3(0.1f, 0, 0);
  clone->Show();
  EXPECT_EQ(clone->characterState, CharacterState::Idle);
  EXPECT_EQ(clone->velocity, Vec3(0));
  EXPECT_TRUE(clone->alive);
  EXPECT_EQ(clone->offset, Vec3(0.1f, 0, 0));  // the factory's, not Show's
}

TEST_F(CharacterTest, EnemyShowMarksItselfAndWaits) {
  auto* enemy = MakeLeader<EnemyViewController>(Vec3(0, 0, 50));
  // Deliberately the wrong kind and state, so Show has to set both.
  enemy->gameElementType = GameElementType::PLAYER;
  enemy->characterState = CharacterState::Battle;
  enemy->Show();
  EXPECT_EQ(enemy->gameElementType, GameElementType::ENEMY);
  EXPECT_EQ(enemy->characterState, CharacterState::Idle);
  EXPECT_EQ(enemy->agent().position, Vec3(0, 0, 50));
}

// Adds a player with a wind effect on a child object. Neither Link nor Show has been called yet;
// tests do that themselves.
class PlayerTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    player = MakeLeader<PlayerViewController>(Vec3(0, 1, 0));
    engine::GameObject* fx = engine::Scene::Active().CreateObject("WindFX", &player->transform());
    player->windFX = fx->AddComponent<engine::ParticleSystem>();
    // Keeps the effect from starting by itself, so isPlaying reflects the view's requests.
    player->windFX->playOnAwake = false;
  }
  PlayerViewController* player = nullptr;
};

TEST_F(PlayerTest, LinkMarksThePlayer) {
  player->gameElementType = GameElementType::ENEMY;
  player->Link();
  EXPECT_EQ(player->gameElementType, GameElementType::PLAYER);
  EXPECT_EQ(player->characterState, CharacterState::Idle);
}

// Show must both stop a running effect and clear the flag that remembers the request. With the
// flag left set, the next request to enable would count as a repeat and be ignored.
TEST_F(PlayerTest, ShowStopsTheStreaksAndPlacesTheAgent) {
  player->EnableWindFX(true);
  ASSERT_TRUE(player->windFX->isPlaying());
  player->transform().setPosition(Vec3(0, 2, 9));
  player->Show();
  EXPECT_FALSE(player->isWindFXPlaying);
  EXPECT_FALSE(player->windFX->isPlaying());
  EXPECT_EQ(player->agent().position, Vec3(0, 2, 9));
}

// The view compares a request with its own flag, not with the particle system. The test moves the
// system away from the flag in both directions, and a repeated request must leave it as it is.
TEST_F(PlayerTest, StreaksChangeOnlyWhenTheRequestChanges) {
  player->Show();
  player->EnableWindFX(true);
  EXPECT_TRUE(player->windFX->isPlaying());
  // Stopped behind the view's back: repeating the same request must not start it again.
  player->windFX->Stop();
  player->EnableWindFX(true);
  EXPECT_FALSE(player->windFX->isPlaying());

  player->EnableWindFX(false);
  EXPECT_FALSE(player->isWindFXPlaying);
  // Started by hand while the flag is already false, so the repeated false below must not stop it.
  player->windFX->Play();
  player->EnableWindFX(false);
  EXPECT_TRUE(player->windFX->isPlaying());
  // The flag goes from false to true, so this counts as a real change again.
  player->EnableWindFX(true);
  EXPECT_TRUE(player->isWindFXPlaying);
}

// A nested system under the wind effect has to start and stop together with its parent.
TEST_F(PlayerTest, StreaksStartWithTheirChildren) {
  engine::GameObject* inner = engine::Scene::Active().CreateObject("Inner", &player->windFX->transform());
  auto* innerFx = inner->AddComponent<engine::ParticleSystem>();
  innerFx->playOnAwake = false;
  player->Show();
  player->EnableWindFX(true);
  EXPECT_TRUE(innerFx->isPlaying());
  player->EnableWindFX(false);
  EXPECT_FALSE(innerFx->isPlaying());
}

// The effect is optional: without one the request is still remembered in the flag.
TEST_F(PlayerTest, WorksWithoutStreaks) {
  player->windFX = nullptr;
  player->Show();
  player->EnableWindFX(true);
  EXPECT_TRUE(player->isWindFXPlaying);
}

// Follows one cycle: collect the bodies, hand them to physics, then return them to the animator.
// Coming back must restore the pose the parts had before physics moved them, not the one they were
// left in.
TEST_F(CharacterTest, RagdollLeavesPhysicsInTheCapturedPose) {
  engine::Scene& scene = engine::Scene::Active();
  engine::GameObject* body = scene.CreateObject("Body");
  auto* animator = body->AddComponent<engine::Animator>();
  auto* ragdoll = body->AddComponent<Ragdoller>();
  ragdoll->animator = animator;
  ragdoll->root = &body->transform();

  struct Part {
    const char* name;
    Vec3 position;
    Vec3 euler;
    bool active;
  };
  // Hips turns about y and Arm about z, so the y and z angles compared at the end cover both.
  // Hidden has a body too but is inactive.
  const Part parts[] = {{"Hips", {0, 1, 0}, {0, 10, 0}, true},
                        {"Arm", {0.4f, 1.5f, 0}, {0, 0, 30}, true},
                        {"Hidden", {0, 2, 0}, {0, 0, 0}, false}};
  std::vector<engine::GameObject*> objects;
  for (const Part& p : parts) {
    engine::GameObject* go = scene.CreateObject(p.name, &body->transform());
    go->transform().setLocalPosition(p.position);
    go->transform().setLocalEulerAngles(p.euler);
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::RigidBody>();
    go->SetActive(p.active);
    objects.push_back(go);
  }

  // Has to run after the parts exist, as it collects their bodies. It also makes them kinematic,
  // so the animator leads until SetRagdoll(true).
  ragdoll->Initialize();
  ASSERT_EQ(ragdoll->rigidbodies.size(), 2u);  // the inactive part is not collected
  for (engine::RigidBody* rb : ragdoll->rigidbodies) EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(ragdoll->IsRagdolled());

  ragdoll->SetRagdoll(true);
  EXPECT_TRUE(ragdoll->IsRagdolled());
  // Animator and physics take turns: the animator is off while the bodies are dynamic, and on
  // again once they are kinematic.
  EXPECT_FALSE(animator->enabled());
  for (engine::RigidBody* rb : ragdoll->rigidbodies) EXPECT_FALSE(rb->isKinematic());
  for (engine::GameObject* go : objects) {
    // Stands in for the movement physics would cause, with values far from every starting pose.
    go->transform().setLocalPosition(Vec3(9, -9, 9));
    go->transform().setLocalEulerAngles(Vec3(45, 45, 45));
  }

  ragdoll->SetRagdoll(false);
  EXPECT_FALSE(ragdoll->IsRagdolled());
  EXPECT_TRUE(animator->enabled());
  // Covers just the two collected parts. The index serves both lists, which works because the
  // inactive part was created last.
  for (int i = 0; i < 2; ++i) {
    const engine::Transform& t = objects[static_cast<std::size_t>(i)]->transform();
    EXPECT_TRUE(ragdoll->rigidbodies[static_cast<std::size_t>(i)]->isKinematic());
    const Vec3 p = t.localPosition();
    const Vec3 e = t.localEulerAngles();
    EXPECT_NEAR(p.x, parts[i].position.x, 1e-5f) << parts[i].name;
    EXPECT_NEAR(p.y, parts[i].position.y, 1e-5f) << parts[i].name;
    EXPECT_NEAR(e.y, parts[i].euler.y, 1e-3f) << parts[i].name;
    EXPECT_NEAR(e.z, parts[i].euler.z, 1e-3f) << parts[i].name;
  }
}

// With no root set nothing is collected, yet switching on and off still works and ends in the off
// state.
TEST_F(CharacterTest, RagdollWithoutRootCollectsNothing) {
  auto* ragdoll = engine::Scene::Active().CreateObject("Body")->AddComponent<Ragdoller>();
  ragdoll->Initialize();
  ragdoll->SetRagdoll(true);
  ragdoll->SetRagdoll(false);
  EXPECT_TRUE(ragdoll->rigidbodies.empty());
  EXPECT_FALSE(ragdoll->IsRagdolled());
}

}  // namespace
