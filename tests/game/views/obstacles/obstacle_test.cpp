/*
 * Builds obstacles block by block and checks their layout, what a hit does to the character and
 * the block, and their reuse. Link places the blocks from the shape and the current scale, and
 * Show then activates the obstacle, at which point its blocks read their speed values from the
 * tuning. Most hits are hand-made collisions passed straight to a block; the last test lets the
 * physics step produce them. Haptic pulses are read from the service's pending queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/contact.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/obstacles/obstacle_block_collider.h"
#include "game/views/obstacles/obstacle_view_controller.h"

namespace {

// Claims the game's root slot with the default tuning, without the start-up.
struct TuningRoot : Main {
  void Awake() override {
    // Claims the static slot so that the tuning can be reached; blocks read it when they are
    // enabled, so the root has to exist before an obstacle is shown.
    Main::instance = this;
    gameData = std::make_unique<GameData>();
    gameData->setConfigData(std::make_unique<ConfigData>());
  }
  void Start() override {}
};

class ObstacleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Runtime::Get().Reset();
    // The locator owns the service and this pointer only borrows it, so it is good until the Reset
    // in TearDown.
    haptics_ = &ServiceLocator::RegisterService(std::make_unique<HapticService>());
    engine::Scene::Active().CreateObject("Game")->AddComponent<TuningRoot>();
  }
  void TearDown() override {
    Main::instance = nullptr;
    ServiceLocator::Reset();
    engine::Runtime::Get().Reset();
  }

  // An obstacle of `count` unit blocks, each with a box (or sphere) collider, a rigid body and
  // the hit handler; inactive until shown, as the pool hands it out.
  ObstacleViewController* MakeObstacle(ObstacleType type, int count,
                                       engine::Vec3 scale = engine::Vec3(1.0f)) {
    engine::GameObject* root = engine::Scene::Active().CreateInactiveObject("Obstacle");
    root->transform().setLocalScale(scale);
    auto* view = root->AddComponent<ObstacleViewController>();
    view->obstacleData.obstacleType = type;
    // The root has a body besides those of its blocks, so a test can tell whether a hit frees just
    // the block or the whole obstacle.
    root->AddComponent<engine::RigidBody>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject* block =
          engine::Scene::Active().CreateObject("Block" + std::to_string(i), &root->transform());
      // An arbitrary place and a turn of 30 degrees, so that whatever Link sets, or leaves alone,
      // is visible afterwards.
      block->transform().setLocalPosition(engine::Vec3(7.0f, 7.0f, 7.0f));
      block->transform().setLocalEulerAngles(engine::Vec3(0.0f, 30.0f, 0.0f));
      if (type == ObstacleType::Sphere2) {
        block->AddComponent<engine::SphereCollider>();
      } else {
        block->AddComponent<engine::BoxCollider>();
      }
      block->AddComponent<engine::RigidBody>();
      block->AddComponent<ObstacleBlockCollider>();
    }
    return view;
  }
  template <class T>
  T* MakeCharacter(float forwardSpeed, GameElementType type) {
    // The element type is set by hand because the handler's result depends on it. The sideways and
    // vertical speeds of 1 and 2 are markers that a hit has to leave unchanged.
    engine::GameObject* go = engine::Scene::Active().CreateObject("Character");
    T* character = go->AddComponent<T>();
    character->gameElementType = type;
    character->agent().velocity = engine::Vec3(1.0f, 2.0f, forwardSpeed);
    return character;
  }
  static engine::Collision HitBy(engine::GameObject& other) {
    engine::Collision c;
    c.gameObject = &other;
    c.collider = nullptr;
    // One contact at the other object's position, facing back along -z, with a forward impulse.
    // The collider stays null, so the handler has to work from the game object.
    c.contacts.push_back({other.transform().position(), engine::Vec3(0.0f, 0.0f, -1.0f), 0.0f});
    c.impulse = engine::Vec3(0.0f, 0.0f, 4.0f);
    return c;
  }
  static engine::Vec3 Local(const ObstacleViewController& view, int child) {
    return view.transform().GetChild(child)->localPosition();
  }

  HapticService* haptics_ = nullptr;
};

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(ObstacleTest, LinkLaysTheBlocksOutByShape) {
  ObstacleViewController* wall = MakeObstacle(ObstacleType::Square3x3, 9);
  wall->Link();
  EXPECT_FALSE(wall->physicsEnabled);
  EXPECT_TRUE(wall->rigidbody && wall->rigidbody->isKinematic());
  // Child i stands in column i % 3 and row i / 3, with a step of 1.01 starting from x -1.01 and y
  // -0.5. Child 4 is column 1, row 1: x 0, y -0.5 + 1.01 = 0.51.
  ExpectNear(Local(*wall, 0), {-1.01f, -0.5f, 0.0f});
  ExpectNear(Local(*wall, 2), {1.01f, -0.5f, 0.0f});
  ExpectNear(Local(*wall, 4), {0.0f, 0.51f, 0.0f});
  ExpectNear(Local(*wall, 8), {1.01f, 1.52f, 0.0f});
  ExpectNear(wall->transform().GetChild(5)->localEulerAngles(), engine::Vec3(0.0f));

  // Child index 4a + 2b + c; x runs -1.01 and 0, not about the root.
  ObstacleViewController* cube = MakeObstacle(ObstacleType::Cube2x2x2, 8, {2.0f, 3.0f, 4.0f});
  cube->Link();
  // Each axis is stretched by its own scale: steps of 2.02, 3.03 and 4.04, with y starting at -0.5
  // x 3 = -1.5. Child 7 has a, b and c all 1, which gives x -2.02 + 2.02 = 0, y 1.53 and z 4.04.
  ExpectNear(Local(*cube, 0), {-2.02f, -1.5f, 0.0f});
  ExpectNear(Local(*cube, 1), {-2.02f, -1.5f, 4.04f});
  ExpectNear(Local(*cube, 2), {-2.02f, 1.53f, 0.0f});
  ExpectNear(Local(*cube, 7), {0.0f, 1.53f, 4.04f});

  ObstacleViewController* spheres = MakeObstacle(ObstacleType::Sphere2, 2, engine::Vec3(3.0f));
  spheres->Link();
  ExpectNear(Local(*spheres, 0), engine::Vec3(0.0f));
  ExpectNear(Local(*spheres, 1), {0.0f, 4.0f, 4.0f});
  ExpectNear(spheres->transform().GetChild(1)->localEulerAngles(),
             {0.0f, 30.0f, 0.0f});  // untouched

  spheres->Show();
  EXPECT_EQ(spheres->gameElementType, GameElementType::OBSTACLE);
  EXPECT_TRUE(spheres->alive);
}

TEST_F(ObstacleTest, SpacingFollowsTheScaleAtLinkNotALaterOne) {
  ObstacleViewController* wall = MakeObstacle(ObstacleType::Square3x3, 9);
  wall->Link();
  wall->transform().setLocalScale(engine::Vec3(3.0f));  // as the factory does after Link
  wall->Show();
  // Link ran at scale 1, so the spacing is still the one for that scale, even after Show.
  ExpectNear(Local(*wall, 4), {0.0f, 0.51f, 0.0f});
  wall->Link();  // a later Link reads the new scale
  // At scale 3 the middle block is at -1.5 + 3.03 = 1.53.
  ExpectNear(Local(*wall, 4), {0.0f, 1.53f, 0.0f});
}

TEST_F(ObstacleTest, HitsSlowTheCharacterDownToTheMinimum) {
  struct Case {
    ObstacleType type;
    GameElementType who;
    float before;
    float after;
  };
  // Defaults: player -3, other characters -4.5, sphere hits three times that, minimum 12.
  const Case cases[] = {
      {ObstacleType::Square3x3, GameElementType::PLAYER, 20.0f, 17.0f},
      {ObstacleType::Square3x3, GameElementType::ENEMY, 20.0f, 15.5f},
      {ObstacleType::Cube2x2x2, GameElementType::PLAYER, 14.0f, 12.0f},
      {ObstacleType::Sphere2, GameElementType::PLAYER, 25.0f, 16.0f},
      {ObstacleType::Sphere2, GameElementType::PLAYER, 20.0f, 12.0f},
      {ObstacleType::Square3x3, GameElementType::PLAYER, 8.0f, 12.0f},  // raised to the minimum
  };
  // The new speed is the old one less the decrease, but at least 12. For the sphere, 25 - 9 = 16
  // and 20 - 9 = 11, which is raised to 12; the last case falls to 5 and so ends up faster than it
  // began.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.type) << " " << ToString(c.who) << " " << c.before);
    // Eight blocks are enough for both block shapes here, and child 1, which takes the hit, exists
    // in the two-sphere obstacle too.
    ObstacleViewController* obstacle =
        MakeObstacle(c.type, c.type == ObstacleType::Sphere2 ? 2 : 8);
    obstacle->Link();
    obstacle->Show();
    auto* block =
        obstacle->transform().GetChild(1)->gameObject().GetComponent<ObstacleBlockCollider>();
    EXPECT_EQ(block->playerSpeedDecreaseOnhit, 3.0f);  // read from the tuning when enabled
    EXPECT_EQ(block->enemySpeedDecreaseOnhit, 4.5f);
    EXPECT_EQ(block->minSpeed, 12.0f);
    ASSERT_TRUE(block->rb->isKinematic());
    // The cast gives both branches a common type; pointers to two unrelated character classes
    // could not meet in one conditional.
    CharacterViewController* character =
        c.who == GameElementType::PLAYER ? static_cast<CharacterViewController*>(
                                               MakeCharacter<PlayerViewController>(c.before, c.who))
                                         : MakeCharacter<EnemyViewController>(c.before, c.who);
    // The queue keeps the pulses of earlier cases, so the check compares with the count before
    // this hit.
    const std::size_t pulses = haptics_->pending().size();
    block->OnCollisionEnter(HitBy(character->gameObject()));
    EXPECT_FLOAT_EQ(character->agent().velocity.z, c.after);
    EXPECT_EQ(character->agent().velocity.x, 1.0f);
    EXPECT_EQ(character->agent().velocity.y, 2.0f);
    // The hit frees the block that was touched, so that physics can carry it away.
    EXPECT_FALSE(block->rb->isKinematic());
    EXPECT_TRUE(obstacle->rigidbody->isKinematic());  // the root has a body of its own
    ASSERT_EQ(haptics_->pending().size(), pulses + 1);
    EXPECT_EQ(haptics_->pending().back().kind, HapticKind::MediumImpact);
  }
}

TEST_F(ObstacleTest, AHitWithoutACharacterDoesNothing) {
  ObstacleViewController* wall = MakeObstacle(ObstacleType::Square3x3, 9);
  wall->Link();
  wall->Show();
  engine::GameObject* cloneObject = engine::Scene::Active().CreateObject("Clone");
  cloneObject->AddComponent<CloneViewController>();
  engine::GameObject* ground = engine::Scene::Active().CreateObject("Ground");
  auto* block = wall->transform().GetChild(0)->gameObject().GetComponent<ObstacleBlockCollider>();
  // Neither object carries a player or enemy controller, so the block stays fixed, gets no speed
  // and sends no pulse.
  block->OnCollisionEnter(HitBy(*cloneObject));
  block->OnCollisionEnter(HitBy(*ground));
  EXPECT_TRUE(block->rb->isKinematic());
  EXPECT_EQ(block->rb->velocity(), engine::Vec3(0.0f));
  EXPECT_TRUE(haptics_->pending().empty());
}

TEST_F(ObstacleTest, ARunnerKnocksBlocksLooseAndAReusedObstacleIsLaidOutAgain) {
  engine::GameObject* ground = engine::Scene::Active().CreateObject("Ground");
  ground->transform().setPosition({0.0f, -0.5f, 0.0f});
  // One unit high and centred at -0.5, so its top is at y 0.
  ground->AddComponent<engine::BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});

  ObstacleViewController* wall = MakeObstacle(ObstacleType::Square3x3, 9);
  wall->Link();
  // Moved after Link, which only places the blocks inside the root. With the root at y 1, the
  // lowest blocks have their centres at 0.5 and stand on the ground.
  wall->transform().setLocalPosition({0.0f, 1.0f, 5.0f});
  wall->Show();

  // A player moved by the session, as the game moves it: its collider follows the transform.
  PlayerViewController* player =
      MakeCharacter<PlayerViewController>(20.0f, GameElementType::PLAYER);
  auto* capsule = player->gameObject().AddComponent<engine::CapsuleCollider>();
  capsule->setCenter({0.0f, 0.9f, 0.0f});
  capsule->setRadius(0.45f);
  player->transform().setPosition({0.0f, 0.0f, 2.0f});
  // 60 frames of 0.2 carry the player from z 2 to z 14, right through the wall at z 5. The
  // transform moves before each step so that the step sees the new position.
  for (int frame = 0; frame < 60; ++frame) {
    player->transform().setPosition(player->transform().position() +
                                    engine::Vec3(0.0f, 0.0f, 0.2f));
    engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  EXPECT_LT(player->agent().velocity.z, 20.0f);
  int loose = 0;
  for (int i = 0; i < 9; ++i) {
    auto* rb = wall->transform().GetChild(i)->gameObject().GetComponent<engine::RigidBody>();
    if (!rb->isKinematic()) ++loose;
  }
  // How many blocks come loose depends on the contacts of the run, so one is all that is asked
  // for.
  EXPECT_GE(loose, 1);
  EXPECT_FALSE(haptics_->pending().empty());
  // Child 1 is the middle block of the bottom row, straight in the player's path; Link had put it
  // at (0, -0.5, 0).
  const engine::Vec3 moved = wall->transform().GetChild(1)->localPosition();
  EXPECT_GT(glm::length(moved - engine::Vec3(0.0f, -0.5f, 0.0f)), 0.05f);

  // Back in the pool and out again: kinematic blocks, laid out as new.
  wall->gameObject().SetActive(false);
  // The scale has to be set before Link, which reads it for the spacing.
  wall->transform().setLocalScale(engine::Vec3(1.0f));
  wall->Link();
  wall->Show();
  for (int i = 0; i < 9; ++i) {
    // The run above left at least one block non-kinematic, so this shows that reuse fixes the
    // blocks in place again as well as moving them back.
    auto* rb = wall->transform().GetChild(i)->gameObject().GetComponent<engine::RigidBody>();
    EXPECT_TRUE(rb->isKinematic()) << i;
  }
  ExpectNear(Local(*wall, 1), {0.0f, -0.5f, 0.0f});
}

}  // namespace
