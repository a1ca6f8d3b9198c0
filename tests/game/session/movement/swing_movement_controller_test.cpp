/*
 * Checks the player's movement against numbers worked out by hand, state by state: swinging,
 * running, flying, fighting, dead and standing still. A test places the player with a position,
 * velocity and state, calls Step(), and reads the outcome from the agent, the transform and the
 * session. Velocity is updated before position, so expected positions use the new velocity. The
 * session has to be in play, because Execute() moves nothing otherwise, and ground and enemies
 * exist only where a test adds them.
 */
#include "game/session/movement/swing_movement_controller.h"

#include <cmath>

#include "game/session/input/input_controller.h"
#include "tests/game/session/input/player_rig.h"

namespace {

using engine::Vec3;
// Expected values turn rates into per-frame changes with this step, so they hold only while
// StepFrame() advances time by the same amount.
constexpr float kDt = 1.0f / 60.0f;

class MovementTest : public PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    // Comes after the base set-up, which has to provide the session that is put into play here.
    Play();
  }
  // Runs the engine frame first and the movement second, so on return the agent holds the result
  // of the latest Execute().
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      StepFrame();
      movement.Execute();
    }
  }
  static float AngleBetween(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two parallel unit vectors just past 1, where acos gives
    // NaN; the clamp prevents that. Neither vector may be zero, since normalizing it would also
    // give NaN.
    return std::acos(engine::Clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1, 1)) *
           engine::kRad2Deg;
  }
  // Built together with the fixture object, before SetUp() runs, so its constructor cannot depend
  // on anything SetUp() creates.
  SwingMovementController movement{gameData};
};

TEST_F(MovementTest, SwingFollowsTheTangentAndSpeedsUpBy24PerSecond) {
  session().hookPoint = Vec3(0, 30, 60);
  Place(Vec3(0, 10, 50), Vec3(0, 0, 8), CharacterState::Swinging);
  Step();
  const Vec3 n = glm::normalize(Vec3(0, 20, 10));
  const Vec3 tangent(0, -n.z, n.y);  // forward and down behind the anchor
  // Only the part of the velocity along the tangent survives, then one frame of acceleration is
  // added. With the rope along (0, 20, 10) the tangent is about (0, -0.447, 0.894), so 8 forward
  // becomes 7.155 + 0.4 = 7.555.
  const float h = 8 * tangent.z + 24 * kDt;
  ExpectVec(agent().velocity, tangent * h);
  ExpectVec(agent().acceleration, tangent * 24.0f);
  ExpectVec(agent().position, Vec3(0, 10, 50) + tangent * h * kDt);
  ExpectVec(player->transform().position(), agent().position);
  ExpectVec(session().playerSwingDisplacementLastFrame, tangent * h * kDt);
  // The up axis turns 60 % of the way toward the rope.
  EXPECT_NEAR(AngleBetween(player->transform().up(), n), 0.4f * AngleBetween(engine::axis::kUp, n),
              1e-2f);
  EXPECT_EQ(player->characterState, CharacterState::Swinging);
}

TEST_F(MovementTest, RopeLetsGoMoreThan22Point63AheadOfTheAnchor) {
  struct Case {
    float ahead;
    bool released;
  };
  // 32 sin 45 = 22.627; beyond 32 the angle is undefined and the swing goes on.
  for (const Case c : {Case{22.60f, false}, Case{22.65f, true}, Case{30.0f, true},
                       Case{32.5f, false}, Case{-22.65f, false}}) {
    SCOPED_TRACE(c.ahead);
    session().hookPoint = Vec3(0, 40, 100);
    // The anchor is 20 above the player in these rows, so the rope's real angle passes 45 degrees
    // at 20 ahead. The row at 22.60 still holds on, which shows that the limit comes from the
    // forward distance over a fixed 32 and not from the rope's real angle.
    const Vec3 p(0, 20, 100 + c.ahead);
    Place(p, Vec3(0, 10, 20), CharacterState::Swinging);
    Step();
    const Vec3 n = glm::normalize(Vec3(0, 20, -c.ahead));
    const Vec3 tangent(0, -n.z, n.y);
    const float h = glm::dot(Vec3(0, 10, 20), tangent);
    if (c.released) {
      EXPECT_EQ(player->characterState, CharacterState::Flying);
      // On the releasing frame the swing gains no speed: the tangent speed is kept as it was and a
      // forward push of 10 is added.
      ExpectVec(agent().velocity, tangent * h + Vec3(0, 0, 10));
    } else {
      EXPECT_EQ(player->characterState, CharacterState::Swinging);
      ExpectVec(agent().velocity, tangent * (h + 24 * kDt));
    }
  }
}

TEST_F(MovementTest, ReleaseUnderTheAnchorKeepsSwingSpeedPlusThePush) {
  InputController input(gameData);
  session().hookPoint = Vec3(0, 40, 100);
  Place(Vec3(0, 8, 100), Vec3(0, 0, 30), CharacterState::Swinging);
  // Straight below the anchor the tangent points along z, so one frame takes the speed from 30 to
  // 30.4.
  Step();
  const Vec3 swing = agent().velocity;
  EXPECT_NEAR(swing.z, 30 + 24 * kDt, 1e-3f);
  // Called directly with no further frame, so no gravity or drag mixes into the result: 30.4 + 10
  // = 40.4 forward.
  input.OnFingerUp(engine::Finger{});
  EXPECT_EQ(player->characterState, CharacterState::Flying);
  ExpectVec(agent().velocity, swing + Vec3(0, 0, 10));
  input.Destroy();
}

TEST_F(MovementTest, RunnerAcceleratesUpToTwelveAndKeepsFasterSpeeds) {
  Ground(0, 500);
  struct Case {
    float vz;
    float after;
  };
  // A frame adds 12 / 60 = 0.2 while the speed is under 12. The limit is tested before the
  // addition and the result is not cut back, so 11.99 becomes 12.19, while 12 and 30 stay as they
  // are.
  for (const Case c : {Case{0, 12 * kDt}, Case{6, 6 + 12 * kDt}, Case{11.99f, 11.99f + 12 * kDt},
                       Case{12, 12}, Case{30, 30}}) {
    SCOPED_TRACE(c.vz);
    Place(Vec3(0, 0.05f, 100), Vec3(0, 0, c.vz), CharacterState::Running);
    Step();
    EXPECT_EQ(player->characterState, CharacterState::Running);
    EXPECT_NEAR(agent().velocity.z, c.after, 1e-5f);
    EXPECT_NEAR(agent().position.z, 100 + c.after * kDt, 1e-4f);
    ExpectVec(player->transform().up(), engine::axis::kUp);
  }
}

TEST_F(MovementTest, RunnerFliesOffEdgesAndStepsUp) {
  Ground(0, 100, 0);
  Ground(100, 200, -3);    // a drop
  Ground(200, 300, 1.5f);  // a step up
  struct Case {
    Vec3 at;
    CharacterState after;
    float y;  // after the step
  };
  // A runner up to 0.1 above the ground stays on it and keeps its height. Ground above its feet
  // lifts it to the top itself, from 0.5 to 1.5. On the frame it starts to fly its height is
  // unchanged, since gravity has not acted yet.
  const Case cases[] = {
      {Vec3(0, 0.05f, 50), CharacterState::Running, 0.05f},
      {Vec3(0, 0.1f, 50), CharacterState::Running, 0.1f},    // at the margin
      {Vec3(0, 0.15f, 50), CharacterState::Flying, 0.15f},   // deeper than the margin
      {Vec3(0, 0.05f, 150), CharacterState::Flying, 0.05f},  // ground far below
      {Vec3(0, 0.05f, 350), CharacterState::Flying, 0.05f},  // no ground at all
      {Vec3(0, 0.5f, 250), CharacterState::Running, 1.5f},   // onto the higher ground
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.z);
    Place(c.at, Vec3(0, 0, 12), CharacterState::Running);
    Step();
    EXPECT_EQ(player->characterState, c.after);
    EXPECT_NEAR(agent().position.y, c.y, 1e-5f);
  }
}

// Drag takes a quarter of the velocity per second on each axis, in the Flying state. For (4, 8,
// 40) that is 1, 2 and 10; the vertical loss of 12 is this 2 plus gravity of 10. The other states
// in the table lose speed to gravity alone.
TEST_F(MovementTest, FlyingDragIsLinearInVelocity) {
  struct Case {
    CharacterState state;
    Vec3 velocity;
    Vec3 after;
  };
  // Far above everything: nothing to land on.
  const Case cases[] = {
      {CharacterState::Flying, Vec3(0, 0, 20), Vec3(0, -10 * kDt, 20 - 5 * kDt)},
      {CharacterState::Flying, Vec3(4, 8, 40), Vec3(4 - 1 * kDt, 8 - 12 * kDt, 40 - 10 * kDt)},
      {CharacterState::Jumping, Vec3(0, 0, 20), Vec3(0, -10 * kDt, 20)},
      {CharacterState::Hooking, Vec3(0, 0, 20), Vec3(0, -10 * kDt, 20)},
      {CharacterState::Dead, Vec3(0, 0, 20), Vec3(0, -10 * kDt, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    Place(Vec3(0, 50, 100), c.velocity, c.state);
    Step();
    ExpectVec(agent().velocity, c.after, 1e-5f);
    EXPECT_EQ(player->characterState, c.state);
  }
}

TEST_F(MovementTest, GravityIsStrongerFallingAndTwoAndAHalfTimesAfterTheFinish) {
  struct Case {
    float vy;
    bool crossed;
    float gravity;
  };
  for (const Case c : {Case{3, false, 10}, Case{0, false, 10}, Case{-3, false, 12.5f},
                       Case{3, true, 25}, Case{-3, true, 25}}) {
    SCOPED_TRACE(testing::Message() << c.vy << (c.crossed ? " crossed" : ""));
    session().hasCrossedFinishLine = c.crossed;
    // Jumping has no drag; in Flying a quarter of the vertical speed per second would be mixed
    // into the measured gravity.
    Place(Vec3(0, 50, 100), Vec3(0, c.vy, 10), CharacterState::Jumping);
    Step();
    EXPECT_NEAR(agent().velocity.y, c.vy - c.gravity * kDt, 1e-5f);
  }
}

TEST_F(MovementTest, FallingCharacterLandsJustAboveTheGround) {
  Ground(0, 500, 2);
  Place(Vec3(3, 7, 100), Vec3(1, 0, 15), CharacterState::Flying);
  int frames = 0;
  // The cap of 300 frames, five seconds, turns a body that never lands into a failed check instead
  // of an endless loop.
  while (player->characterState == CharacterState::Flying && frames < 300) {
    Step();
    ++frames;
  }
  ASSERT_EQ(player->characterState, CharacterState::Running);
  // The top is at 2, and a landed body rests 0.05 above it, within the 0.1 margin that keeps a
  // runner grounded.
  EXPECT_NEAR(agent().position.y, 2.05f, 1e-5f);
  EXPECT_NEAR(player->transform().position().y, 2.05f, 1e-5f);
  // Landing drops the sideways and vertical speed and keeps the forward part.
  EXPECT_EQ(agent().velocity.x, 0.0f);
  EXPECT_EQ(agent().velocity.y, 0.0f);
  EXPECT_GT(agent().velocity.z, 0.0f);

  // Rising characters and those still above the margin do not land.
  for (const Vec3 v : {Vec3(0, 5, 10), Vec3(0, -1, 10)}) {
    // The rising body starts at resting height, so its upward speed is what prevents a landing.
    // The falling one drops about 0.02 from 2.5 and is still well above the ground.
    Place(Vec3(0, v.y > 0 ? 2.05f : 2.5f, 100), v, CharacterState::Flying);
    Step();
    EXPECT_EQ(player->characterState, CharacterState::Flying);
  }
}

TEST_F(MovementTest, DeadBodyStopsWhereItLands) {
  Ground(0, 500, 0);
  Place(Vec3(0, 0.08f, 100), Vec3(2, -3, 10), CharacterState::Dead);
  Step();
  EXPECT_EQ(player->characterState, CharacterState::Dead);
  ExpectVec(agent().velocity, Vec3(0));
  // The z of 100 is unchanged although the body came in at 10 forward: the velocity is cleared
  // before it can move the body along.
  ExpectVec(agent().position, Vec3(0, 0.05f, 100));
}

// The reach of 15 is inclusive, and of two enemies equally near the earlier one in the list is
// taken. The row at 115.01 finds no fight although the runner gains 0.2 in that frame, so the
// distance is measured before the move.
TEST_F(MovementTest, BattleStartsWithinFifteenWithTheEarliestNearestEnemy) {
  Ground(0, 500, 0);
  struct Case {
    std::vector<Vec3> enemies;
    int fought;  // index into enemies, -1 for none
  };
  const Case cases[] = {
      {{Vec3(0, 0.05f, 115)}, 0},
      {{Vec3(0, 0.05f, 115.01f)}, -1},
      {{Vec3(-3, 0.05f, 110), Vec3(3, 0.05f, 110)}, 0},
      {{Vec3(0, 0.05f, 114), Vec3(0, 0.05f, 80), Vec3(0, 0.05f, 112)}, 2},
      {{Vec3(0, 0.05f, 80)}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemies.front().z << " x" << c.enemies.size());
    // Drops the enemies of the previous row and keeps the player, who is the first entry;
    // otherwise an old enemy could be picked.
    session().characters.resize(1);
    session().battleEnemy = nullptr;
    std::vector<EnemyViewController*> enemies;
    for (const Vec3& at : c.enemies) {
      enemies.push_back(AddEnemy(at));
      enemies.back()->agent().velocity = Vec3(0, 0, -4);
    }
    Place(Vec3(0, 0.05f, 100), Vec3(0, 0, 12), CharacterState::Running);
    Step();
    if (c.fought < 0) {
      EXPECT_EQ(player->characterState, CharacterState::Running);
      EXPECT_EQ(session().battleEnemy, nullptr);
      continue;
    }
    EnemyViewController* enemy = enemies[static_cast<std::size_t>(c.fought)];
    EXPECT_EQ(player->characterState, CharacterState::Battle);
    EXPECT_EQ(enemy->characterState, CharacterState::Battle);
    EXPECT_EQ(session().battleEnemy, enemy);
    // Both sides keep a quarter of their velocity when the fight starts: 12 becomes 3 and the
    // enemy's -4 becomes -1.
    ExpectVec(agent().velocity, Vec3(0, 0, 3));  // a quarter of 12
    ExpectVec(enemy->agent().velocity, Vec3(0, 0, -1));
    for (EnemyViewController* other : enemies) {
      if (other != enemy) {
        EXPECT_EQ(other->characterState, CharacterState::Idle);
      }
    }
  }
}

TEST_F(MovementTest, BattlePullsTowardTheEnemyCrowdAndPushesTheEnemyBack) {
  Ground(0, 500, 0);
  EnemyViewController* enemy = AddEnemy(Vec3(0, 0.05f, 140));
  // Each side needs at least one clone, since a battle ends as soon as a crowd is empty.
  AddClone(*enemy, Vec3(0, 0.05f, 130));
  AddClone(*player, Vec3(0, 0.05f, 98));
  struct Case {
    float herdRadius;  // each side
    float pull;        // the steering along z
  };
  // Apart, a pull at 15 less the velocity; overlapping, damped by a tenth of the push-back.
  for (const Case c : {Case{1, 15 - 3}, Case{20, 0.1f * (-15 - 3) + 15 - 3}}) {
    SCOPED_TRACE(c.herdRadius);
    session().battleEnemy = enemy;
    // The crowds are roughly 30 apart, so radii of 1 leave a gap while radii of 20 overlap.
    player->herdRadius = enemy->herdRadius = c.herdRadius;
    enemy->avgPosition = Vec3(0, 0.05f, 130);
    enemy->agent().position = Vec3(0, 0.05f, 140);
    enemy->agent().velocity = Vec3(0);
    Place(Vec3(0, 0.05f, 100), Vec3(0, 0, 3), CharacterState::Battle);
    Step();
    EXPECT_EQ(player->characterState, CharacterState::Battle);
    // Apart, the pull is 12 and the speed becomes 3 + 12 / 60 = 3.2. Overlapping, it is -1.8 + 12
    // = 10.2, giving 3.17. The enemy receives the same change with the opposite sign.
    ExpectVec(agent().velocity, Vec3(0, 0, 3 + c.pull * kDt));
    ExpectVec(enemy->agent().velocity, Vec3(0, 0, -c.pull * kDt));
    ExpectVec(enemy->agent().position, Vec3(0, 0.05f, 140 - c.pull * kDt * kDt));
    ExpectVec(enemy->transform().position(), enemy->agent().position);
  }
}

TEST_F(MovementTest, BattleEndsWhenEitherCrowdIsGone) {
  Ground(0, 500, 0);
  EnemyViewController* enemy = AddEnemy(Vec3(0, 0.05f, 105));
  enemy->avgPosition = Vec3(0, 0.05f, 105);

  // The player's crowd is gone first: the level is lost.
  AddClone(*enemy, Vec3(0, 0.05f, 105));
  session().battleEnemy = enemy;
  Place(Vec3(0, 0.05f, 100), Vec3(0), CharacterState::Battle);
  Step();
  EXPECT_EQ(player->characterState, CharacterState::Finished);
  EXPECT_FALSE(session().isLevelCompleted);
  EXPECT_EQ(session().state(), SessionState::END_ANIMATION);

  // The enemy's crowd is gone: back to running, and that enemy is out of the game.
  Play();
  enemy->clones.clear();
  // The player needs a clone now, or the step would end in the loss checked above.
  AddClone(*player, Vec3(0, 0.05f, 99));
  session().battleEnemy = enemy;
  Place(Vec3(0, 0.05f, 100), Vec3(0), CharacterState::Battle);
  Step();
  EXPECT_EQ(player->characterState, CharacterState::Running);
  EXPECT_EQ(session().battleEnemy, nullptr);
  // Just the player is left in the list. The beaten enemy still stands 5 ahead, within battle
  // reach, and the ten frames below show that it is not fought again.
  ASSERT_EQ(session().characters.size(), 1u);
  Step(10);
  EXPECT_EQ(player->characterState, CharacterState::Running);
}

TEST_F(MovementTest, IdleAndFinishedStandStill) {
  for (CharacterState state : {CharacterState::Idle, CharacterState::Finished}) {
    Place(Vec3(0, 3, 100), Vec3(1, 2, 3), state);
    Step();
    // The body hangs at y 3 with no ground, yet its velocity is cleared and no gravity is added.
    ExpectVec(agent().velocity, Vec3(0));
    ExpectVec(agent().position, Vec3(0, 3, 100));
    EXPECT_EQ(player->characterState, state);
  }
}

TEST_F(MovementTest, SpeedStreaksOnlyAboveFortyFiveForward) {
  // The limit itself does not count. With 5 upward the first row's total speed is about 45.3, so
  // the forward part alone decides. The closing 30 checks that the effect also switches off again.
  for (const float vz : {45.0f, 45.5f, 60.0f, 30.0f}) {
    // Jumping has no drag, so the forward speed compared with the limit is exactly the one given
    // here.
    Place(Vec3(0, 50, 100), Vec3(0, 5, vz), CharacterState::Jumping);
    Step();
    EXPECT_EQ(player->isWindFXPlaying, vz > 45.0f) << vz;
  }
}

TEST_F(MovementTest, NothingMovesOutsidePlay) {
  for (SessionState state : {SessionState::START, SessionState::END_ANIMATION}) {
    // Flying would normally add drag and gravity, so unchanged values after three frames mean the
    // whole update was skipped.
    session().setState(state);
    Place(Vec3(0, 50, 100), Vec3(0, 5, 20), CharacterState::Flying);
    Step(3);
    ExpectVec(agent().position, Vec3(0, 50, 100));
    ExpectVec(agent().velocity, Vec3(0, 5, 20));
  }
}

TEST_F(MovementTest, AveragePositionOfThePlayersClones) {
  session().clonesAvgPosition = Vec3(7);
  // Called directly, with no frame, so nothing else can touch the average. An empty crowd has no
  // mean, and the old value of 7 stays.
  movement.PopulateAvgPosAndVel();
  ExpectVec(session().clonesAvgPosition, Vec3(7));  // no clones: kept
  AddClone(*player, Vec3(1, 0, 10));
  AddClone(*player, Vec3(3, 2, 20));
  movement.PopulateAvgPosAndVel();
  ExpectVec(session().clonesAvgPosition, Vec3(2, 1, 15));
}

}  // namespace

// A platform from z 100 to 200, top at 0, underside at -3. Flying into its near side below
// a climbable step stops a body's radius short of it; within 2 of its top the side is a
// step the ground ray climbs; below its underside the player passes beneath; rising into
// its underside stops there.
TEST_F(MovementTest, PlatformsStopThePlayerFromTheSideAndFromBelow) {
  Ground(100, 200);
  const Vec3 forward(0, 0, 30);
  {
    SCOPED_TRACE("side");
    // At 2.5 below the top the side is too high to climb. The first frame would carry the body
    // about 0.5 to 99.7, so it is held at 100 - 0.45 = 99.55, a body's radius before the side.
    Place(Vec3(0, -2.5f, 99.2f), forward, CharacterState::Flying);
    Step(2);
    EXPECT_NEAR(agent().position.z, 99.55f, 1e-3f);
    EXPECT_EQ(agent().velocity.z, 0.0f);
    EXPECT_LT(agent().velocity.y, 0.0f);  // it drops along the side
    ExpectVec(player->transform().position(), agent().position);
  }
  {
    SCOPED_TRACE("step");
    // One unit below the top, so the side does not block: two frames bring the body to about
    // 100.19.
    Place(Vec3(0, -1.0f, 99.2f), forward, CharacterState::Flying);
    Step(3);  // the ground ray finds the top on the frame after the side is passed
    EXPECT_GT(agent().position.z, 100.0f);
    EXPECT_EQ(player->characterState, CharacterState::Running);  // climbed onto the top
    EXPECT_NEAR(agent().position.y, 0.05f, 1e-4f);
  }
  {
    SCOPED_TRACE("beneath");
    Place(Vec3(0, -5.0f, 99.2f), forward, CharacterState::Flying);
    Step(2);
    EXPECT_GT(agent().position.z, 100.0f);
    // Two frames of drag take roughly 0.25 off the 30, so a speed above 29 means nothing was hit.
    EXPECT_GT(agent().velocity.z, 29.0f);
    EXPECT_LT(agent().position.y, -5.0f);
  }
  {
    SCOPED_TRACE("underside");
    // About 0.5 per frame upward: the first frame reaches -3.5 and the second would reach -3.0, so
    // the body stops a radius below the underside, at -3 - 0.45 = -3.45.
    Place(Vec3(0, -4.0f, 150), Vec3(0, 30, 0), CharacterState::Jumping);
    Step(2);
    EXPECT_NEAR(agent().position.y, -3.45f, 1e-3f);
    EXPECT_EQ(agent().velocity.y, 0.0f);
  }
}
