/*
 * Drives the rope controller frame by frame against a hand-placed player and checks what it writes
 * to the session, the player and the clones' line renderers. A test places the player in a
 * character state, calls Step one or more times and reads back the state, hook point, rope tip or
 * line ends. Rope time builds up in the controller between steps, so a test with several cases may
 * have to set it back. Expected lengths follow from 200 units per second, a sixtieth of a second
 * per step and a direction 36 degrees forward of vertical.
 */
#include "game/session/input/swing_controller.h"

#include <cmath>

#include "engine/math/math.h"
#include "tests/game/session/input/player_rig.h"

namespace {

using engine::Vec3;

class SwingControllerTest : public PlayerRig {
 protected:
  void SetUp() override {
    // The override hides the base SetUp, so the rig has to be set up by this call before Play()
    // can act on it.
    PlayerRig::SetUp();
    Play();
  }
  // One rope step with the player held still.
  void Step() {
    StepFrame();
    rope.Execute();
  }
  // Normalizes v, so any length but zero will do. The angle has no sign: a lean of 36 degrees
  // backward would also give 36.
  static float DegreesFromVertical(Vec3 v) {
    return std::acos(glm::dot(glm::normalize(v), engine::axis::kUp)) * engine::kRad2Deg;
  }
  // Built with the fixture, before SetUp runs, and shared by all steps of a test, so its timer
  // carries over from case to case.
  SwingController rope{gameData};
};

TEST_F(SwingControllerTest, RopeAnchorsPastItsLengthAt36DegreesForwardAboveTheCentreLine) {
  const Vec3 start(4, 10, 50);
  Place(start, Vec3(0, 3, 6), CharacterState::Hooking);
  int frames = 0;
  // The cap of 60 frames ends the loop if the rope never catches; the frame count then fails
  // instead of the test hanging.
  while (player->characterState == CharacterState::Hooking && frames < 60) {
    Step();
    ++frames;
  }
  // The length is measured before each frame's growth: 10/60 s is the first above 0.16 s.
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(player->characterState, CharacterState::Swinging);
  const float length = 200.0f * 10.0f / 60.0f;
  // The rope is laid out from x 0 although the player stands at x 4, so the anchor lies on the
  // centre line. 0.6283185 is 36 degrees in radians.
  const Vec3 anchor =
      Vec3(0, 10, 50) + Vec3(0, std::cos(0.6283185f), std::sin(0.6283185f)) * length;
  ExpectVec(session().hookPoint, anchor, 1e-3f);
  EXPECT_GT(length, 32.0f);
  EXPECT_NEAR(DegreesFromVertical(session().hookPoint - Vec3(0, 10, 50)), 36.0f, 1e-3f);
  // The 4 units across count in the radius.
  EXPECT_NEAR(agent().hookR, glm::distance(anchor, start), 1e-3f);
  // The radius is the root of 33.33 squared plus 4 squared, about 33.57.
  EXPECT_GT(agent().hookR, length);
  ExpectVec(player->transform().up(), SwingController::RopeDirection(36), 1e-4f);
  // Entering the swing keeps an upward velocity.
  ExpectVec(agent().velocity, Vec3(0, 3, 6));
  EXPECT_NEAR(rope.timeSinceShouldHook, 11.0f / 60.0f, 1e-5f);
}

TEST_F(SwingControllerTest, PlayerLeansIntoTheGrowingRope) {
  Place(Vec3(0, 10, 50), Vec3(0), CharacterState::Hooking);
  Step();
  // A sixtieth of a second into the 0.16 s lean.
  EXPECT_NEAR(DegreesFromVertical(player->transform().up()), 36.0f * (1.0f / 60.0f) / 0.16f, 1e-2f);
  // Nine steps make 0.15 s, just short of the catch. A lean linear in time would stand at 33.75
  // degrees here, so the expected 36 needs one that closes in faster, as when each frame covers a
  // share of the angle left.
  for (int i = 0; i < 8; ++i) Step();
  EXPECT_EQ(player->characterState, CharacterState::Hooking);
  EXPECT_NEAR(DegreesFromVertical(player->transform().up()), 36.0f, 1e-2f);
}

TEST_F(SwingControllerTest, HeldJumpShootsTheRopeOnceTheRiseSlowsBelowFive) {
  struct Case {
    float vy;
    bool touchDown;
    CharacterState after;
  };
  // The bound is strict: 5.0 keeps jumping, 4.99 hooks. A falling player hooks too, while the last
  // case shows that a slow rise without the held touch is not enough.
  for (const Case c :
       {Case{5.0f, true, CharacterState::Jumping}, Case{4.99f, true, CharacterState::Hooking},
        Case{-3.0f, true, CharacterState::Hooking}, Case{4.0f, false, CharacterState::Jumping}}) {
    SCOPED_TRACE(c.vy);
    Place(Vec3(0, 10, 50), Vec3(0, c.vy, 6), CharacterState::Jumping);
    session().touchDown = c.touchDown;
    Step();
    EXPECT_EQ(player->characterState, c.after);
  }
}

TEST_F(SwingControllerTest, ClonesDrawTheRopeFromTheirRightHand) {
  CloneViewController* a = AddClone(*player, Vec3(1, 10, 48));
  CloneViewController* b = AddClone(*player, Vec3(-1, 10, 47));
  const auto hand = [](CloneViewController* c) { return c->rightHand->position(); };

  Place(Vec3(0, 10, 50), Vec3(0), CharacterState::Hooking);
  Step();  // the tip starts at the player
  ExpectVec(a->lineRenderer->GetPosition(0), hand(a));
  ExpectVec(a->lineRenderer->GetPosition(1), Vec3(0, 10, 50));
  Step();
  // The second step sees one frame of growth: 200/60 = 3.33 units along the rope direction.
  const Vec3 tip = Vec3(0, 10, 50) + SwingController::RopeDirection(36) * (200.0f / 60.0f);
  ExpectVec(b->lineRenderer->GetPosition(0), hand(b));
  ExpectVec(b->lineRenderer->GetPosition(1), tip);

  player->characterState = CharacterState::Swinging;
  session().hookPoint = Vec3(0, 40, 70);
  Step();
  ExpectVec(a->lineRenderer->GetPosition(1), Vec3(0, 40, 70));
  ExpectVec(b->lineRenderer->GetPosition(1), Vec3(0, 40, 70));

  for (CharacterState hidden : {CharacterState::Running, CharacterState::Flying}) {
    // Set above zero first, so that the check for 0 proves a reset.
    rope.timeSinceShouldHook = 0.1f;
    player->characterState = hidden;
    Step();
    EXPECT_EQ(rope.timeSinceShouldHook, 0.0f);
    ExpectVec(a->lineRenderer->GetPosition(0), hand(a));
    ExpectVec(a->lineRenderer->GetPosition(1), hand(a));
  }
}

TEST_F(SwingControllerTest, DoesNothingOutsidePlay) {
  CloneViewController* clone = AddClone(*player, Vec3(1, 10, 48));
  // A marker position: if it is still there at the end, the controller never wrote to the line.
  clone->lineRenderer->SetPosition(1, Vec3(7));
  for (SessionState state : {SessionState::START, SessionState::END_ANIMATION}) {
    session().setState(state);
    Place(Vec3(0, 10, 50), Vec3(0, 1, 0), CharacterState::Hooking);
    // A rope in play catches on frame 11, so 20 steps would show a controller that kept running.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(player->characterState, CharacterState::Hooking);
    EXPECT_EQ(rope.timeSinceShouldHook, 0.0f);
    ExpectVec(clone->lineRenderer->GetPosition(1), Vec3(7));
  }
}

}  // namespace

// A platform from z 100 to 200 (top 0, underside -3). A rope whose full length would run
// into it is not shot and stays hidden while the finger is held; one with a clear line
// grows and shows its end.
TEST_F(SwingControllerTest, RopeIntoAPlatformIsNotShot) {
  Ground(100, 200);
  struct Case {
    const char* name;
    Vec3 at;
    bool shot;
  };
  // The full rope rises about 27 and runs about 19.6 forward. From y -2, z 99 it is at y -0.6 when
  // it reaches z 100, inside the slab; from y -10, z 120 it meets the underside near z 125. From y
  // 0.05, z 99 it passes z 100 at y 1.4, and from y -10, z 90 at y 3.8, both above the top.
  for (const Case c : {Case{"into the near side", Vec3(0, -2, 99), false},
                       Case{"under it", Vec3(0, -10, 120), false},
                       Case{"over the corner", Vec3(0, 0.05f, 99), true},
                       Case{"deep in the gap, clear over it", Vec3(0, -10, 90), true}}) {
    SCOPED_TRACE(c.name);
    // A shot rope leaves time on the timer, and a blocked case expects exactly 0.
    rope.timeSinceShouldHook = 0.0f;
    Place(c.at, Vec3(0), CharacterState::Hooking);
    Step();
    EXPECT_EQ(session().ropeOut, c.shot);
    if (c.shot) {
      ExpectVec(session().ropeTip, Vec3(0, c.at.y, c.at.z));  // the first frame's length is 0
      EXPECT_GT(rope.timeSinceShouldHook, 0.0f);
    } else {
      for (int i = 0; i < 20; ++i) Step();
      EXPECT_EQ(player->characterState, CharacterState::Hooking);
      EXPECT_EQ(rope.timeSinceShouldHook, 0.0f);
      EXPECT_FALSE(session().ropeOut);
    }
  }
}

// A swing whose rope line a platform comes between lets go (no push); a clear one goes on.
TEST_F(SwingControllerTest, RopeWhoseLineMeetsAPlatformSlipsOff) {
  Ground(100, 200);
  session().hookPoint = Vec3(0, 30, 130);
  // The line to the hook passes the platform's edge at z 100 at about y 5.4, above its top.
  Place(Vec3(0, 5, 99.5f), Vec3(0, 0, 20), CharacterState::Swinging);
  Step();
  EXPECT_EQ(player->characterState, CharacterState::Swinging);
  EXPECT_TRUE(session().ropeOut);
  ExpectVec(session().ropeTip, session().hookPoint);

  // From y -10 the same hook's line is still at y -9.3 at the edge and meets the underside near z
  // 105.
  Place(Vec3(0, -10, 99.5f), Vec3(0, 0, 20), CharacterState::Swinging);
  Step();
  EXPECT_EQ(player->characterState, CharacterState::Flying);
  ExpectVec(agent().velocity, Vec3(0, 0, 20));
  EXPECT_FALSE(session().ropeOut);
}
