/*
 * Drives rigid bodies through whole engine frames and checks the motion and the contact callbacks
 * that come out. Tests place colliders and bodies with the fixture's helpers, call Step and then
 * read velocities, transforms or the counters of a ContactLog attached to the objects of interest.
 * Results of a simulation step are visible only after Step, while the explosion test reads a
 * changed velocity without stepping. Expected values are worked out by hand from mass, gravity and
 * the 1/60 s frame, so the tolerances cover stepwise integration.
 */
#include <functional>

#include "physics_fixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::RigidBody;
using engine::RigidbodyConstraints;
using engine::SphereCollider;
using engine::Vec3;

namespace {

// Must equal the frame time in PhysicsTest::Step, because the expected results of the Force and
// Acceleration modes are scaled by it.
constexpr float kDt = 1.0f / 60.0f;

// Counts the contact callbacks its object receives and keeps the last collision.
class ContactLog : public engine::Component {
 public:
  int collisionEnters = 0, collisionExits = 0, triggerEnters = 0, triggerExits = 0;
  // Held by value so that tests can read the contact after Step has returned.
  Collision lastEnter;
  Collider* lastTrigger = nullptr;
  // Optional reaction to an enter. It runs inside the physics callback, so it may change or
  // destroy bodies while contacts are being reported.
  std::function<void()> onEnter;
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnters;
    // Stored before onEnter runs, since a handler may read lastEnter.contacts to find where it was
    // hit.
    lastEnter = c;
    if (onEnter) onEnter();
  }
  void OnCollisionExit(const Collision&) override { ++collisionExits; }
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnters;
    lastTrigger = &other;
  }
  void OnTriggerExit(Collider&) override { ++triggerExits; }
};

}  // namespace

class DynamicsTest : public PhysicsTest {
 protected:
  // The radius is 0.5, so a ball resting on Ground(), whose top is at 0.5, has its centre at y =
  // 1.
  GameObject* Ball(Vec3 at, float mass = 1.0f) {
    auto* g = Sphere("ball", at, 0.5f);
    auto* rb = g->AddComponent<RigidBody>();
    rb->setMass(mass);
    return g;
  }
  GameObject* Ground() { return Box("ground", {0, 0, 0}, {20, 1, 20}); }  // top at y = 0.5
};

TEST_F(DynamicsTest, BodyFallsUnderGravityAndRestsOnABox) {
  Ground();
  auto* ball = Ball({0, 5, 0});
  auto* rb = ball->GetComponent<RigidBody>();
  Step(30);
  // 30 frames are half a second, so the speed is 9.81 * 0.5 = 4.9 and the drop is 0.5 * 9.81 *
  // 0.25 = 1.23. Stepwise integration differs from that closed form by about 0.04, well inside the
  // 0.1 allowed.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.1f);
  EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f)
      << "pose written back";
  Step(150);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f) << "resting on the box";
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, engine::Layers::kAll, hit));
  // The ray comes straight down at x = 0 and meets the ball's top near y = 1.5 before the ground
  // at 0.5. A collider left at its starting height would also be this ball, so the resting height
  // is checked separately above.
  EXPECT_EQ(hit.gameObject, ball) << "queries see the simulated pose";
}

TEST_F(DynamicsTest, GravityIsSettingAndOptional) {
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
  // Gravity belongs to the world rather than to a body: one second at -20 gives a velocity of -20,
  // and only the body that opted out stays at zero.
  Physics::setGravity({0, -20, 0});
  auto* a = Ball({0, 50, 0})->GetComponent<RigidBody>();
  auto* b = Ball({5, 50, 0})->GetComponent<RigidBody>();
  b->setUseGravity(false);
  Step(60);
  EXPECT_NEAR(a->velocity().y, -20.0f, 0.2f);
  EXPECT_EQ(b->velocity(), Vec3(0.0f));
  // Resetting the physics world restores the default gravity, which keeps this setting from
  // leaking into later tests.
  engine::PhysicsWorld::Get().Reset();
  EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
}

TEST_F(DynamicsTest, ForcesChangeVelocityByMode) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity along x after one step, mass 2, push 4
  };
  // With mass 2 and push 4, the impulse gives 4 / 2 = 2 and the velocity change 4 whatever the
  // mass. The two continuous modes are also multiplied by the frame time: 4 / 2 / 60 = 0.033 and 4
  // / 60 = 0.067.
  const Case cases[] = {
      {ForceMode::Impulse, 2.0f},
      {ForceMode::VelocityChange, 4.0f},
      {ForceMode::Force, 2.0f * kDt},
      {ForceMode::Acceleration, 4.0f * kDt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Clears the previous case's ball, which would otherwise overlap the new one at the origin and
    // push it.
    engine::Runtime::Get().Reset();
    auto* rb = Ball({0, 0, 0}, 2.0f)->GetComponent<RigidBody>();
    rb->setUseGravity(false);
    rb->AddForce({4, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "continuous forces last one step";
  }
}

TEST_F(DynamicsTest, ExplosionsPushAwayWithDistanceFalloff) {
  auto* near = Ball({0, 0, 0}, 2.0f)->GetComponent<RigidBody>();
  auto* far = Ball({0, 0, 10}, 2.0f)->GetComponent<RigidBody>();
  auto* fixed = Ball({0, 0, -10}, 2.0f)->GetComponent<RigidBody>();
  for (RigidBody* rb : {near, far, fixed}) rb->setUseGravity(false);
  fixed->setIsKinematic(true);
  // 1 unit from the ball's surface within a radius of 2: half strength.
  near->AddExplosionForce(10.0f, {-1.5f, 0, 0}, 2.0f, 0.0f, ForceMode::Impulse);
  far->AddExplosionForce(10.0f, {-1.5f, 0, 0}, 2.0f, 0.0f, ForceMode::Impulse);
  // The centre lies on this ball's surface, where the push would be strongest, so a velocity of
  // zero can only come from the body being kinematic.
  fixed->AddExplosionForce(10.0f, {0, 0, -10.5f}, 2.0f, 0.0f, ForceMode::Impulse);
  // Falloff is 1 - 1 / 2 = 0.5, so the impulse is 5, and dividing by mass 2 gives 2.5. No Step is
  // needed before reading it.
  ExpectVec(near->velocity(), {2.5f, 0, 0});
  EXPECT_EQ(far->velocity(), Vec3(0.0f)) << "beyond the radius";
  EXPECT_EQ(fixed->velocity(), Vec3(0.0f)) << "kinematic bodies ignore forces";
  // The upwards modifier lowers the apparent centre, so the push gains a lift.
  auto* lifted = Ball({0, 0, 20}, 1.0f)->GetComponent<RigidBody>();
  lifted->setUseGravity(false);
  // A radius of 0 means no falloff, so the full strength of 1 arrives. Lowering the centre by 1
  // puts it at (-1, -1, 20), from where the ball lies in direction (1, 1, 0).
  lifted->AddExplosionForce(1.0f, {-1, 0, 20}, 0.0f, 1.0f, ForceMode::VelocityChange);
  ExpectVec(lifted->velocity(), glm::normalize(Vec3(1, 1, 0)));
}

TEST_F(DynamicsTest, KinematicBodiesFollowTheTransformUntilReleased) {
  Ground();
  auto* block = Box("block", {0, 3, 0});
  auto* rb = block->AddComponent<RigidBody>();
  rb->setIsKinematic(true);
  Step(20);
  ExpectVec(block->transform().position(), {0, 3, 0});
  // Control runs both ways for a kinematic body: a moved transform carries the body along at the
  // next step, and MovePosition below carries the transform.
  block->transform().setPosition({2, 4, 0});
  Step();
  ExpectVec(rb->position(), {2, 4, 0});
  rb->MovePosition({3, 4, 0});
  Step();
  ExpectVec(block->transform().position(), {3, 4, 0});
  // From y = 4 the block falls onto the ground's top at 0.5 and rests with its centre half a unit
  // higher, at 1.
  rb->setIsKinematic(false);
  Step(120);
  EXPECT_NEAR(block->transform().position().y, 1.0f, 0.05f) << "falls once dynamic";
}

TEST_F(DynamicsTest, FrozenRotationAndSleepHoldTheBody) {
  Ground();
  // Starts exactly in contact with the ground, so the sideways push would set it rolling through
  // friction if rotation were not frozen.
  auto* ball = Ball({0, 1, 0});
  auto* rb = ball->GetComponent<RigidBody>();
  rb->setConstraints(RigidbodyConstraints::FreezeRotation);
  rb->setAngularVelocity({0, 0, 5});
  rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  Step(10);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Angle(ball->transform().rotation(), engine::Identity()), 0.0f, 1e-3f);

  // Gravity stays on here, so only sleep can hold the body at y = 5. Once awake, half a second of
  // falling takes it to about 3.8, below the 4.5 checked.
  auto* sleeper = Ball({5, 5, 0})->GetComponent<RigidBody>();
  sleeper->Sleep();
  Step(30);
  EXPECT_TRUE(sleeper->IsSleeping());
  ExpectVec(sleeper->transform().position(), {5, 5, 0});
  sleeper->WakeUp();
  Step(30);
  EXPECT_FALSE(sleeper->IsSleeping());
  EXPECT_LT(sleeper->transform().position().y, 4.5f);
}

TEST_F(DynamicsTest, CollisionEnterReachesBothObjectsOnce) {
  auto* ground = Ground();
  auto* ball = Ball({0, 2, 0});
  auto* groundLog = ground->AddComponent<ContactLog>();
  auto* ballLog = ball->AddComponent<ContactLog>();
  Step(180);  // falls, bounces a little, rests
  EXPECT_EQ(ballLog->collisionEnters, 1);
  EXPECT_EQ(groundLog->collisionEnters, 1);
  EXPECT_EQ(ballLog->collisionExits + groundLog->collisionExits, 0)
      << "resting contact does not flicker";
  EXPECT_EQ(ballLog->triggerEnters + groundLog->triggerEnters, 0);

  const Collision& seenByBall = ballLog->lastEnter;
  // Each side is told about the other object, so the ball sees the ground. The ground has no
  // RigidBody, hence the null below.
  EXPECT_EQ(seenByBall.gameObject, ground);
  EXPECT_EQ(seenByBall.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  ASSERT_FALSE(seenByBall.contacts.empty());
  // The normal points from the other object towards the receiver: up for the ball, down for the
  // ground. The impulse changes sign in the same way.
  ExpectVec(seenByBall.contacts[0].normal, {0, 1, 0}, 1e-3f);
  EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_GT(seenByBall.impulse.y, 0.0f) << "the ground pushes the ball up";
  // Relative velocity is the other's minus the receiver's own. Falling one unit, from y = 2 to 1,
  // gives sqrt(2 * 9.81) = 4.4, seen from the ball as an upward 4.4.
  EXPECT_GT(seenByBall.relativeVelocity.y, 4.0f) << "the ground comes up at the falling ball";

  const Collision& seenByGround = groundLog->lastEnter;
  EXPECT_EQ(seenByGround.gameObject, ball);
  EXPECT_EQ(seenByGround.rigidbody, ball->GetComponent<RigidBody>());
  ASSERT_FALSE(seenByGround.contacts.empty());
  ExpectVec(seenByGround.contacts[0].normal, {0, -1, 0}, 1e-3f);
  EXPECT_LT(seenByGround.impulse.y, 0.0f);

  // Lifting the ball away ends the contact without any bounce, and the next step reports one exit
  // to each side.
  ball->transform().setPosition({0, 10, 0});
  Step();
  EXPECT_EQ(ballLog->collisionExits, 1);
  EXPECT_EQ(groundLog->collisionExits, 1);
}

TEST_F(DynamicsTest, TriggersReportEnterAndExitAndNeedABody) {
  auto* ring = Box("ring", {0, 0, 5}, {2, 2, 1});
  ring->GetComponent<Collider>()->setIsTrigger(true);
  auto* ringLog = ring->AddComponent<ContactLog>();
  auto* plain = Sphere("plain", {0, 0, 0}, 0.5f);
  auto* plainLog = plain->AddComponent<ContactLog>();
  auto* runner = Sphere("runner", {3, 0, 0}, 0.5f);
  runner->AddComponent<RigidBody>()->setIsKinematic(true);
  auto* runnerLog = runner->AddComponent<ContactLog>();
  // The plain sphere overlaps the ring from z = 4, at i = 40, until the ring leaves at i = 50, so
  // it really had a contact to report. The runner is at z = 5 when the ring lands on it and is
  // clear past z = 6, giving one enter and one exit.
  for (int i = 0; i <= 100; ++i) {
    plain->transform().setPosition({0, 0, 0.1f * static_cast<float>(i)});
    runner->transform().setPosition({3, 0, 0.1f * static_cast<float>(i)});
    if (i == 50) ring->transform().setPosition({3, 0, 5});  // moves onto the runner's path
    Step();
  }
  EXPECT_EQ(plainLog->triggerEnters, 0) << "two plain colliders never report";
  EXPECT_EQ(runnerLog->triggerEnters, 1);
  EXPECT_EQ(runnerLog->triggerExits, 1);
  EXPECT_EQ(ringLog->triggerEnters, 1);
  EXPECT_EQ(ringLog->triggerExits, 1);
  EXPECT_EQ(runnerLog->lastTrigger, ring->GetComponent<Collider>());
  EXPECT_EQ(ringLog->lastTrigger, runner->GetComponent<Collider>());
  EXPECT_EQ(runnerLog->collisionEnters + ringLog->collisionEnters, 0);
}

TEST_F(DynamicsTest, KinematicHitReleasesAnObstacleBlock) {
  // A character moved by its transform runs into a sleeping kinematic block; the block's
  // collision handler turns it dynamic and blasts it, as the course obstacles do.
  auto* block = Box("block", {0, 0.5f, 5});
  auto* blockBody = block->AddComponent<RigidBody>();
  blockBody->setIsKinematic(true);
  blockBody->Sleep();
  auto* blockLog = block->AddComponent<ContactLog>();
  blockLog->onEnter = [&] {
    // Must come before the explosion, because kinematic bodies ignore forces. Gravity goes off as
    // well, since there is no ground to hold the block up.
    blockBody->setIsKinematic(false);
    blockBody->setUseGravity(false);
    blockBody->AddExplosionForce(150.0f, blockLog->lastEnter.contacts.at(0).point, 1.0f, 0.0f,
                                 ForceMode::Force);
  };
  auto* runner = Sphere("runner", {0, 0.5f, 0}, 0.5f);
  runner->AddComponent<RigidBody>()->setIsKinematic(true);
  for (int i = 0; i < 50; ++i) {  // touches the block from z = 4
    runner->transform().setPosition({0, 0.5f, 0.1f * static_cast<float>(i)});
    Step();
  }
  EXPECT_EQ(blockLog->collisionEnters, 1);
  EXPECT_EQ(blockLog->lastEnter.gameObject, runner);
  EXPECT_FALSE(blockBody->isKinematic());
  EXPECT_GT(block->transform().position().z, 5.05f) << "pushed away from the runner";
}

TEST_F(DynamicsTest, CallbacksMayDestroyWhatTheyTouch) {
  Ground();
  auto* ball = Ball({0, 2, 0});
  auto* other = Ball({3, 2, 0});
  int enters = 0;
  auto* log = ball->AddComponent<ContactLog>();
  log->onEnter = [ball, &enters] {
    ++enters;
    // Destroys the receiver from within its own callback, while the step is still reporting
    // contacts.
    GameObject::Destroy(ball);
  };
  Step(120);
  EXPECT_EQ(enters, 1);
  // Only the other ball's body is left; the ground never had one.
  EXPECT_EQ(engine::PhysicsWorld::Get().rigidbodyCount(), 1u);
  EXPECT_NEAR(other->transform().position().y, 1.0f, 0.05f) << "the rest of the world carries on";
}

TEST_F(DynamicsTest, PlainCollidersFarFromBodiesStayOutOfTheSimulation) {
  for (int i = 0; i < 500; ++i)
    Sphere("crowd", {static_cast<float>(i % 25) * 2.0f, 0, static_cast<float>(i / 25) * 2.0f},
           0.3f);
  auto* ball = Ball({-20, 5, -20});
  ball->GetComponent<RigidBody>()->setUseGravity(false);
  Step();
  // Only the ball counts: the crowd covers x 0 to 48 and z 0 to 38, far from (-20, 5, -20).
  EXPECT_EQ(engine::PhysicsWorld::Get().simulatedObjectCount(), 1u);
  // Lands on the crowd sphere at (10, 0, 10). With a spacing of 2 only a handful of neighbours may
  // join the simulation, not all 500.
  ball->transform().setPosition({10, 0.5f, 10});
  Step();
  EXPECT_GT(engine::PhysicsWorld::Get().simulatedObjectCount(), 1u);
  EXPECT_LT(engine::PhysicsWorld::Get().simulatedObjectCount(), 10u);
}
