#include "game/session/finish/finish_controller.h"
#include "engine/render/virtual_camera.h"
#include "tests/game/session/controllers/controllers_fixture.h"

namespace controllers_test {
namespace {

using V = engine::Vec3;
using Type = engine::InputScriptEntry::Type;

const V kOnTheLine(0.0f, 0.0f, kFinishZ);

class FinishControllerTest : public ControllersTest {
 protected:
  void SetUp() override {
    ControllersTest::SetUp();
    BootSettled();
    EnterPlayStandingStill();
    ASSERT_TRUE(Session()->isPlayable);
    ASSERT_EQ(Priorities(), (std::vector<int>{1, 10, 1}));
  }
  // Ends the running session and plays a new one, settled and standing still in PLAY.
  void Replay() {
    main_->EndGame();
    main_->Play();
    Step(8);
    EnterPlayStandingStill();
  }
};

// The crossing takes control away once: the main enemy turns to fight, the battle cameras
// come up, gravity grows; a swinging player lets go of the rope without the release push,
// any other state is kept. A second touch of the line changes nothing.
TEST_F(FinishControllerTest, CrossingTheLineWhileSwingingRunningOrFlying) {
  struct Case {
    CharacterState before, after;
  };
  const Case cases[] = {
      {CharacterState::Swinging, CharacterState::Flying},
      {CharacterState::Running, CharacterState::Running},
      {CharacterState::Flying, CharacterState::Flying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.before));
    Session()->isPlayable = true;
    Session()->hasCrossedFinishLine = false;
    MainEnemy().characterState = CharacterState::Idle;
    main_->winCamera->SetPriority(1);
    const V velocity(0.0f, 3.0f, 20.0f);
    PlacePlayer(kOnTheLine + V(0.0f, 1.0f, 0.0f), velocity, c.before);
    FinishController check(Data());

    check.Execute();

    EXPECT_EQ(Player().GetCharacterState(), c.after);
    EXPECT_EQ(Player().agent().velocity, velocity);
    EXPECT_FALSE(Session()->isPlayable);
    EXPECT_TRUE(Session()->hasCrossedFinishLine);
    EXPECT_EQ(MainEnemy().GetCharacterState(), CharacterState::Battle);
    EXPECT_EQ(Priorities(), (std::vector<int>{1, 10, 10}));
    EXPECT_EQ(Session()->state(), SessionState::PLAY);

    MainEnemy().characterState = CharacterState::Idle;
    main_->winCamera->SetPriority(3);
    Player().characterState = c.before;
    check.Execute();
    EXPECT_EQ(Player().GetCharacterState(), c.before);
    EXPECT_EQ(MainEnemy().GetCharacterState(), CharacterState::Idle);
    EXPECT_EQ(main_->winCamera->priority(), 3);
  }
}

TEST_F(FinishControllerTest, CloneAheadOfThePlayerCrossesTheLine) {
  CloneViewController& scout = *Player().clones.front();
  PlaceClone(scout, kOnTheLine);
  Step();
  EXPECT_FALSE(Session()->isPlayable);
  EXPECT_TRUE(Session()->hasCrossedFinishLine);
  EXPECT_EQ(MainEnemy().GetCharacterState(), CharacterState::Battle);
  EXPECT_EQ(Priorities(), (std::vector<int>{1, 10, 10}));  // before END_ANIMATION sets them too
  EXPECT_EQ(Session()->state(), SessionState::PLAY);
  EXPECT_EQ(Player().GetCharacterState(), CharacterState::Idle);

  MainEnemy().characterState = CharacterState::Idle;
  main_->winCamera->SetPriority(3);
  PlaceClone(scout, kOnTheLine);
  Step();
  EXPECT_EQ(MainEnemy().GetCharacterState(), CharacterState::Idle);
  EXPECT_EQ(main_->winCamera->priority(), 3);
}

TEST_F(FinishControllerTest, LevelEndsWhenACrowdThatMattersIsGone) {
  struct Case {
    const char* name;
    bool emptyPlayer, emptyMainEnemy, emptySideEnemy;
    bool won;
  };
  const Case cases[] = {
      {"the player's crowd", true, false, false, false},
      {"both crowds: the loss is checked first", true, true, false, false},
      {"the main enemy's crowd", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.emptyPlayer) KeepClones(Player(), 0);
    if (c.emptyMainEnemy) KeepClones(MainEnemy(), 0);
    Step();
    EXPECT_EQ(Session()->state(), SessionState::END_ANIMATION);
    EXPECT_EQ(Session()->isLevelCompleted, c.won);
    EXPECT_EQ(Player().GetCharacterState(),
              c.won ? CharacterState::Finished : CharacterState::Dead);
    EXPECT_EQ(TopMenu(), "EndGameMenu");
    // Settled: the other check never overturns the outcome.
    Step(3);
    EXPECT_EQ(Session()->state(), SessionState::END_ANIMATION);
    EXPECT_EQ(Session()->isLevelCompleted, c.won);
    EXPECT_EQ(Player().GetCharacterState(),
              c.won ? CharacterState::Finished : CharacterState::Dead);
    Replay();
  }
}

TEST_F(FinishControllerTest, SideEnemyLosingItsCrowdDecidesNothing) {
  KeepClones(SideEnemy(), 0);
  Step(3);
  EXPECT_EQ(Session()->state(), SessionState::PLAY);
  EXPECT_FALSE(Session()->isLevelCompleted);
}

// The last player clone and the last enemy clone trade in the crowd step; the finish check
// runs after it in the same frame and calls it a loss.
TEST_F(FinishControllerTest, LastClonesTradingInOneFrameLoseTheLevel) {
  KeepClones(Player(), 1);
  KeepClones(MainEnemy(), 1);
  PlacePlayer(Player().transform().position(), V(0.0f), CharacterState::Battle);
  PlaceClone(*Player().clones.front(), V(30.0f, 0.0f, 0.0f));
  PlaceClone(*MainEnemy().clones.front(), V(30.0f, -kColliderLift, kContact - 0.5f));
  Step();
  EXPECT_TRUE(Player().clones.empty());
  EXPECT_TRUE(MainEnemy().clones.empty());
  EXPECT_EQ(Session()->state(), SessionState::END_ANIMATION);
  EXPECT_FALSE(Session()->isLevelCompleted);
  EXPECT_EQ(Player().GetCharacterState(), CharacterState::Dead);
}

// Steering with a finger drag moves the player sideways to the course's edge; the camera's
// target stays on the centre line, level with the player.
TEST_F(FinishControllerTest, CameraTargetStaysOnTheCentreLineWhileThePlayerSteers) {
  engine::Transform& target = *main_->cameraTargetTransform;
  V finger(540.0f, 900.0f, 0.0f);
  Finger(Type::Down, engine::Vec2(finger));
  float maxX = 0.0f;
  for (int frame = 0; frame < 40; ++frame) {
    finger.x += 40.0f;
    Finger(Type::Move, engine::Vec2(finger));
    Step();
    const V p = Player().transform().position();
    maxX = std::max(maxX, p.x);
    EXPECT_EQ(target.position(), V(0.0f, p.y, p.z)) << "frame " << frame;
  }
  EXPECT_NEAR(maxX, 6.0f, 0.05f);
  Finger(Type::Up, engine::Vec2(finger));
  Step();
  const V p = Player().transform().position();
  EXPECT_EQ(target.position(), V(0.0f, p.y, p.z));
}

}  // namespace
}  // namespace controllers_test
