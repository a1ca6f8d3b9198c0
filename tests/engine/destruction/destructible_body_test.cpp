/*
 * Drives slicing through the running engine: a plane queued on a body is applied during a later
 * step, when the object is replaced by two new ones named with _A and _B, or left alone if the cut
 * is refused. Each test builds one box in the active scene, queues planes, steps the runtime and
 * looks the results up by name. Runtime and physics world are shared singletons, so they are reset
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/destruction/destructible_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"

namespace {

class DestructibleBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // A 2 x 1 x 1 box body of mass 4, drifting along +z, high above anything.
  engine::DestructibleBody* MakeBody(const std::string& name = "Crate") {
    engine::GameObject* go = engine::Scene::Active().CreateObject(name);
    go->transform().setPosition({0.0f, 50.0f, 0.0f});
    go->transform().setLocalScale({2.0f, 1.0f, 1.0f});
    go->AddComponent<engine::MeshRenderer>()->SetMesh("Box");
    go->AddComponent<engine::BoxCollider>();
    auto* rb = go->AddComponent<engine::RigidBody>();
    rb->setMass(4.0f);
    // Without gravity the push of the cut is the only later change in velocity, so the tests can
    // compare exact numbers.
    rb->setUseGravity(false);
    rb->setVelocity({0.0f, 0.0f, 3.0f});
    return go->AddComponent<engine::DestructibleBody>();
  }
  // Looks only at the scene's root objects, so the pieces have to be roots to be found.
  static std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : engine::Scene::Active().roots()) {
      if (t->gameObject().name() == name) out.push_back(&t->gameObject());
    }
    return out;
  }
};

TEST_F(DestructibleBodyTest, AQueuedCutReplacesTheBodyWithTwoPushedApart) {
  engine::DestructibleBody* body = MakeBody();
  EXPECT_NEAR(body->shape().Volume(), 2.0f, 1e-5f);  // the renderer's box at the object's scale
  EXPECT_TRUE(body->CanSlice());
  body->sliceForce = 2.0f;
  std::vector<std::string> told;
  // Names are copied during the call, so the later check needs no reference to the pieces. The
  // piece in front of the plane comes first.
  body->onSliced.AddListener([&](engine::GameObject& a, engine::GameObject& b) {
    told = {a.name(), b.name()};
  });
  // The plane x = 0.5 in the world: a quarter of the box in front.
  body->QueueSlice({0.5f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  Step();
  EXPECT_TRUE(Named("Crate").empty());
  ASSERT_EQ(Named("Crate_A").size(), 1u);
  ASSERT_EQ(Named("Crate_B").size(), 1u);
  EXPECT_EQ(told, (std::vector<std::string>{"Crate_A", "Crate_B"}));
  engine::GameObject* front = Named("Crate_A")[0];
  engine::GameObject* back = Named("Crate_B")[0];
  auto* frontBody = front->GetComponent<engine::RigidBody>();
  auto* backBody = back->GetComponent<engine::RigidBody>();
  // Mass follows volume: the front covers x from 0.5 to 1, a quarter of the box, and gets 4 * 0.25
  // = 1; the back gets 3. Each position is the middle of its piece: (0.5 + 1) / 2 = 0.75 and (-1 +
  // 0.5) / 2 = -0.25.
  EXPECT_NEAR(frontBody->mass(), 1.0f, 1e-4f);
  EXPECT_NEAR(backBody->mass(), 3.0f, 1e-4f);
  EXPECT_NEAR(front->transform().position().x, 0.75f, 1e-4f);
  EXPECT_NEAR(back->transform().position().x, -0.25f, 1e-4f);
  EXPECT_NEAR(frontBody->velocity().z, 3.0f, 1e-3f);
  EXPECT_NEAR(frontBody->velocity().x, 2.0f, 1e-3f);  // impulse 2 on mass 1
  // The back takes the same impulse the other way, 2 on mass 3, so the total momentum along x
  // stays zero.
  EXPECT_NEAR(backBody->velocity().x, -2.0f / 3.0f, 1e-3f);
  ASSERT_NE(front->GetComponent<engine::MeshRenderer>()->mesh(), nullptr);
  EXPECT_GT(front->GetComponent<engine::MeshRenderer>()->mesh()->triangleCount(), 0);

  auto* frontPiece = front->GetComponent<engine::DestructibleBody>();
  ASSERT_NE(frontPiece, nullptr);
  EXPECT_TRUE(frontPiece->shape().IsClosed());
  EXPECT_FALSE(frontPiece->CanSlice());  // cooling down
  // Cooldown is in seconds; two extra frames cover the truncation to int and rounding in the
  // summed steps.
  Step(static_cast<int>(frontPiece->cooldown * 60.0f) + 2);
  EXPECT_TRUE(frontPiece->CanSlice());
  frontPiece->minVolume = 0.3f;  // 0.5 left: too small for two halves of 0.3
  EXPECT_FALSE(frontPiece->CanSlice());
}

TEST_F(DestructibleBodyTest, MissesAndInactiveBodiesStayWhole) {
  engine::DestructibleBody* body = MakeBody();
  body->QueueSlice({0.0f, 60.0f, 0.0f}, {0.0f, 1.0f, 0.0f});    // above the box
  // The front would have a volume of 0.001, under the minVolume of 0.01 set before the step.
  body->QueueSlice({0.999f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f});  // a sliver
  body->minVolume = 0.01f;
  Step();
  EXPECT_EQ(Named("Crate").size(), 1u);
  EXPECT_TRUE(body->pendingPlanes().empty());

  // A kinematic body counts as inactive, so the same central plane cuts it only after
  // setAffectInactive(true).
  body->GetComponent<engine::RigidBody>()->setIsKinematic(true);
  body->QueueSlice({0.0f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  Step();
  EXPECT_EQ(Named("Crate").size(), 1u);
  body->setAffectInactive(true);
  body->QueueSlice({0.0f, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  Step();
  EXPECT_TRUE(Named("Crate").empty());
  EXPECT_EQ(Named("Crate_A").size(), 1u);
}

}  // namespace
