/*
 * Drives the input controller through presses, drags and releases and checks what they do to the
 * player's state, the agent's motion and the session record. Most tests call the finger handlers
 * directly, after Play() has opened input and Place() has set a starting point; one sends events
 * through the engine to prove the subscription. Execute() stands for the controller's own step in
 * a frame, which retires the last drag displacement and drops a held finger once input has closed.
 * The expected positions are calculated from the swing values in the default config.
 */
#include "game/session/input/input_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/services/core/log_color.h"
#include "tests/game/session/input/player_rig.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Tests that pass x alone get y = 300, which is why they expect positions such as (200, 300).
engine::Finger At(float x, float y = 300.0f) {
  engine::Finger f;
  f.screenPosition = Vec2(x, y);
  return f;
}

// One frame of full drag: 32 sin(1.5 deg) blended by 0.6.
const float kFullDragStep = 32.0f * std::sin(1.5f * engine::kDeg2Rad) * 0.6f;

// Adds the controller under test to the rig. It is made after the rig has filled gameData and is
// destroyed before the rig resets the engine's input and runtime.
class InputControllerTest : public PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    input = std::make_unique<InputController>(gameData);
  }
  void TearDown() override {
    // Has to be harmless when repeated, because one test has already destroyed the controller
    // itself.
    input->Destroy();
    PlayerRig::TearDown();
  }
  std::unique_ptr<InputController> input;
};

TEST_F(InputControllerTest, PressIsIgnoredWhileInputIsClosed) {
  struct Case {
    SessionState state;
    bool playable;
  };
  // Each case breaks at least one of the two conditions that Play() sets up, state PLAY and
  // isPlayable.
  for (const Case c : {Case{SessionState::START, true}, Case{SessionState::PLAY, false},
                       Case{SessionState::END_ANIMATION, true}, Case{SessionState::END, true},
                       Case{SessionState::COUNTDOWN, false}}) {
    SCOPED_TRACE(ToString(c.state) + (c.playable ? " playable" : " not playable"));
    session().setState(c.state);
    session().isPlayable = c.playable;
    Place(Vec3(0, 1, 0), Vec3(0), CharacterState::Flying);
    input->OnFingerDown(At(200));
    input->OnFingerSet(At(260));
    input->OnFingerUp(At(260));
    EXPECT_EQ(player->characterState, CharacterState::Flying);
    EXPECT_FALSE(session().touchDown);
    // One argument fills both components: this is the record's default, so the press left no
    // trace.
    EXPECT_EQ(session().inputStartPos, Vec2(-5000.0f));
    ExpectVec(agent().position, Vec3(0, 1, 0));
    ExpectVec(agent().velocity, Vec3(0));
  }
}

TEST_F(InputControllerTest, PressChangesStateByPlayerState) {
  struct Case {
    CharacterState before;
    CharacterState after;
    bool touchDown;
  };
  const Case cases[] = {
      {CharacterState::Running, CharacterState::Jumping, true},
      {CharacterState::Flying, CharacterState::Hooking, true},
      {CharacterState::Jumping, CharacterState::Hooking, true},
      {CharacterState::Idle, CharacterState::Hooking, true},
      {CharacterState::Hooking, CharacterState::Hooking, true},
      {CharacterState::Swinging, CharacterState::Swinging, true},
      {CharacterState::Dead, CharacterState::Dead, false},
      {CharacterState::Battle, CharacterState::Battle, false},
  };
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.before));
    session().touchDown = false;
    // Starts from a nonzero value so that the zero expected below proves the press cleared it.
    session().playerInputDisplacementLastFrame = Vec3(1);
    Place(Vec3(0), Vec3(0, 0, 8), c.before);
    input->OnFingerDown(At(123, 456));
    EXPECT_EQ(player->characterState, c.after);
    EXPECT_EQ(session().touchDown, c.touchDown);
    // Holds for Dead and Battle too: the position is recorded even where the press does not count
    // as a touch.
    EXPECT_EQ(session().inputStartPos, Vec2(123, 456));
    EXPECT_EQ(session().inputLastPos, Vec2(123, 456));
    ExpectVec(session().playerInputDisplacementLastFrame, Vec3(0));
  }
}

TEST_F(InputControllerTest, PressWhileRunningJumps) {
  Play();
  Place(Vec3(0), Vec3(0, 0, 12), CharacterState::Running);
  input->OnFingerDown(At(200));
  // The upward 15 is the config's jumpVel, set in the same press that raises the forward speed
  // from 12 to 13.5.
  ExpectVec(agent().velocity, Vec3(0, 15, 13.5));
}

TEST_F(InputControllerTest, DragSteersAtMostHalfAUnitPerFrameAndStopsAtSix) {
  Play();
  Place(Vec3(0, 5, 40), Vec3(0), CharacterState::Swinging);
  input->OnFingerDown(At(200));
  float finger = 200;
  float x = 0;
  for (int frame = 0; frame < 30; ++frame) {
    finger += 40;  // far past the 9 pixels that saturate
    input->OnFingerSet(At(finger));
    // The target is limited to 6 before the blend, not the result after it. From x = 0 the target
    // is 0.838 and the step 0.503; from x = 5.5 the target is 6 and the step 0.3. Near the edge
    // the gap thus shrinks to 0.4 of itself each frame, and the body closes in on 6 without
    // overshooting.
    const float expected =
        std::min(6.0f, x + (std::min(6.0f, x + 32 * std::sin(1.5f * engine::kDeg2Rad)) - x) * 0.6f);
    EXPECT_NEAR(agent().position.x, expected, 1e-4f);
    EXPECT_LE(agent().position.x - x, kFullDragStep + 1e-5f);
    EXPECT_LE(agent().position.x, 6.0f);
    x = agent().position.x;
  }
  EXPECT_NEAR(x, 6.0f, 1e-3f);
  EXPECT_NEAR(kFullDragStep, 0.5026f, 1e-4f);
}

TEST_F(InputControllerTest, DragMovesBodyAndRecordsDisplacement) {
  struct Case {
    float drag;   // pixels in one frame
    float theta;  // degrees
  };
  Play();
  // The angle is a sixth of a degree per pixel, limited to 1.5 degrees either way: -3 pixels give
  // -0.5, while -100 give no more than -9 would.
  for (const Case c : {Case{0, 0}, Case{9, 1.5f}, Case{4.5f, 0.75f}, Case{-9, -1.5f},
                       Case{-100, -1.5f}, Case{-3, -0.5f}}) {
    SCOPED_TRACE(c.drag);
    Place(Vec3(1, 5, 40), Vec3(0), CharacterState::Flying);
    input->OnFingerDown(At(200));
    input->OnFingerSet(At(200 + c.drag));
    const float t = c.theta * engine::kDeg2Rad;
    // The body moves towards a point on a circle of radius 32, sideways by the sine and up by 1 -
    // cosine, and covers 0.6 of the way. For 9 pixels that is 0.5026 across and 0.0066 up. The
    // rise is the same for a drag to the left.
    const Vec3 expected(1 + 32 * std::sin(t) * 0.6f, 5 + 32 * (1 - std::cos(t)) * 0.6f, 40);
    ExpectVec(agent().position, expected);
    ExpectVec(player->transform().position(), expected);
    ExpectVec(session().playerInputDisplacementLastFrame, expected - Vec3(1, 5, 40));
    EXPECT_EQ(session().inputLastPos, Vec2(200 + c.drag, 300));
    // Ends the touch, so the next case begins with a press of its own.
    input->OnFingerUp(At(200 + c.drag));
  }
}

TEST_F(InputControllerTest, SteeringIsRelativeToTheLatestPress) {
  Play();
  Place(Vec3(0, 5, 40), Vec3(0), CharacterState::Flying);
  input->OnFingerDown(At(100));
  input->OnFingerSet(At(300));
  input->OnFingerUp(At(300));
  const float x = agent().position.x;
  // A new press far to the left steers nothing until the finger moves from there.
  input->OnFingerDown(At(20));
  // Measured from the earlier press at 100, this would be 80 pixels to the left and a full step
  // that way.
  input->OnFingerSet(At(20));
  EXPECT_FLOAT_EQ(agent().position.x, x);
}

TEST_F(InputControllerTest, FingerHeldFromBehindTheMenuSteersOnlyAfterItsFirstUpdate) {
  session().setState(SessionState::START);
  input->OnFingerDown(At(100));  // closed: nothing recorded
  Play();
  Place(Vec3(0, 5, 40), Vec3(0), CharacterState::Jumping);
  input->OnFingerSet(At(300));  // no touch seen yet in this session
  ExpectVec(agent().position, Vec3(0, 5, 40));
  // The first update without a recorded press moves nothing but becomes the reference for the
  // next.
  EXPECT_EQ(session().inputLastPos, Vec2(300, 300));
  // Nine pixels from that reference, just enough for a full step.
  input->OnFingerSet(At(309));
  EXPECT_NEAR(agent().position.x, kFullDragStep, 1e-4f);
}

TEST_F(InputControllerTest, BattleIgnoresSteering) {
  Play();
  Place(Vec3(0, 0, 40), Vec3(0), CharacterState::Running);
  input->OnFingerDown(At(100));
  player->characterState = CharacterState::Battle;
  input->OnFingerSet(At(300));
  ExpectVec(agent().position, Vec3(0, 0, 40));
  // Still the position of the press: an update during Battle is not even recorded, let alone
  // steered by.
  EXPECT_EQ(session().inputLastPos, Vec2(100, 300));
}

TEST_F(InputControllerTest, ReleasePushesForwardAndFliesUnlessGroundedOrDone) {
  struct Case {
    CharacterState before;
    bool flies;
  };
  const Case cases[] = {
      {CharacterState::Hooking, true},   {CharacterState::Swinging, true},
      {CharacterState::Flying, true},    {CharacterState::Jumping, true},
      {CharacterState::Idle, true},      {CharacterState::Running, false},
      {CharacterState::Dead, false},     {CharacterState::Battle, false},
      {CharacterState::Finished, false},
  };
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.before));
    Place(Vec3(0, 5, 40), Vec3(0, 3, 20), c.before);
    // No press is made here, so the touch that the release has to end is set by hand.
    session().touchDown = true;
    session().playerInputDisplacementLastFrame = Vec3(1);
    input->OnFingerUp(At(200));
    EXPECT_FALSE(session().touchDown);
    ExpectVec(session().playerInputDisplacementLastFrame, Vec3(0));
    EXPECT_EQ(player->characterState, c.flies ? CharacterState::Flying : c.before);
    // A release that leads to flight adds 10 to the forward speed and leaves the vertical speed
    // alone. In the other states the velocity stays as it was.
    ExpectVec(agent().velocity, c.flies ? Vec3(0, 3, 30) : Vec3(0, 3, 20));
  }
}

// The crowd adds this displacement every frame: a value left from an earlier frame (a held
// finger in Battle, or input closed at the finish) would carry the clones off sideways.
TEST_F(InputControllerTest, DisplacementLastsOnlyForTheFrameThatSteered) {
  Play();
  Place(Vec3(0, 5, 40), Vec3(0), CharacterState::Swinging);
  input->OnFingerDown(At(200));
  input->OnFingerSet(At(240));
  // The displacement must outlive the step of the frame that steered, since it is read after this
  // call; the next step without steering clears it.
  input->Execute();
  EXPECT_GT(session().playerInputDisplacementLastFrame.x, 0.4f);

  struct Case {
    const char* what;
    CharacterState state;
    bool playable;
  };
  for (const Case c : {Case{"no update", CharacterState::Swinging, true},
                       Case{"held in Battle", CharacterState::Battle, true},
                       Case{"input closed", CharacterState::Flying, false}}) {
    SCOPED_TRACE(c.what);
    Play();
    Place(Vec3(0, 5, 40), Vec3(0), CharacterState::Swinging);
    input->OnFingerDown(At(200));
    input->OnFingerSet(At(240));
    input->Execute();
    player->characterState = c.state;
    session().isPlayable = c.playable;
    // The first case sends no update at all. The other two send one that must not count as
    // steering, so the old displacement has to go all the same.
    if (c.state == CharacterState::Battle || !c.playable) input->OnFingerSet(At(280));
    input->Execute();
    ExpectVec(session().playerInputDisplacementLastFrame, Vec3(0));
    input->OnFingerUp(At(280));
  }
}

// At the finish crossing input closes with the finger still down: its press must not shoot the
// rope later, and its release must neither push nor change the state.
TEST_F(InputControllerTest, ClosingInputDropsTheHeldFinger) {
  Play();
  // Steps the controller once while input is open, so that the later step meets a change from open
  // to closed.
  input->Execute();
  Place(Vec3(0, 5, 40), Vec3(0, 12, 20), CharacterState::Running);
  input->OnFingerDown(At(200));
  ASSERT_EQ(player->characterState, CharacterState::Jumping);
  ASSERT_TRUE(session().touchDown);
  session().isPlayable = false;  // the finish line
  input->Execute();
  EXPECT_FALSE(session().touchDown);
  // Taken after the jump has changed the velocity, so that a difference at the end can come from
  // the release alone.
  const Vec3 velocity = agent().velocity;
  session().isPlayable = true;  // even were it open again, that finger stays dropped
  input->OnFingerSet(At(260));
  input->OnFingerUp(At(260));
  EXPECT_EQ(player->characterState, CharacterState::Jumping);
  ExpectVec(agent().velocity, velocity);
  ExpectVec(agent().position, Vec3(0, 5, 40));
  input->OnFingerDown(At(100));  // a new press is taken
  EXPECT_TRUE(session().touchDown);
}

TEST_F(InputControllerTest, FingerEventsDoNothingWhilePaused) {
  Play();
  Place(Vec3(0, 5, 40), Vec3(0, 3, 20), CharacterState::Swinging);
  input->OnFingerDown(At(200));
  session().isPaused = true;
  // While paused, neither the update nor the release gets through: the player stays in Swinging
  // without the forward push.
  input->OnFingerSet(At(260));
  input->OnFingerUp(At(260));
  EXPECT_EQ(player->characterState, CharacterState::Swinging);
  ExpectVec(agent().position, Vec3(0, 5, 40));
  ExpectVec(agent().velocity, Vec3(0, 3, 20));
  input->OnFingerDown(At(100));
  // The press made during the pause did not replace the start recorded at 200.
  EXPECT_EQ(session().inputStartPos, Vec2(200, 300));
}

TEST_F(InputControllerTest, ListensToTheEngineFingerUntilDestroyed) {
  Play();
  Place(Vec3(0, 5, 40), Vec3(0), CharacterState::Flying);
  engine::InputScriptEntry down;
  down.type = engine::InputScriptEntry::Type::Down;
  down.position = Vec2(200, 300);
  // An injected entry is delivered during the next StepFrame(), hence one step after each
  // injection.
  engine::Input::Inject(down);
  StepFrame();
  EXPECT_EQ(player->characterState, CharacterState::Hooking);
  EXPECT_TRUE(session().touchDown);

  engine::InputScriptEntry up = down;
  up.type = engine::InputScriptEntry::Type::Up;
  engine::Input::Inject(up);
  StepFrame();
  EXPECT_EQ(player->characterState, CharacterState::Flying);

  input->Destroy();
  // The same press as before; with the controller still listening it would switch Flying to
  // Hooking.
  engine::Input::Inject(down);
  StepFrame();
  EXPECT_EQ(player->characterState, CharacterState::Flying);
  EXPECT_FALSE(session().touchDown);
}

TEST_F(InputControllerTest, LogsItsInitialization) {
  // The rig turns logging off, and the message is written by the constructor, so both this and the
  // capture must come before the controller is made.
  Dbg::isLoggable = true;
  engine::LogCapture log;
  InputController other(gameData);
  // This second controller is a local and must stop listening before it goes out of scope.
  other.Destroy();
  EXPECT_TRUE(log.Contains(std::string("<color=#") + LogColor::DEEP_SKY_BLUE +
                           ">[InputController] : Initialize InputController </color>"));
}

TEST_F(InputControllerTest, ScreenHelpers) {
  // Rotation is about the y axis, and a positive angle turns z towards x; height is kept, as the
  // next line shows with y = 2.
  ExpectVec(InputController::RotateBy(Vec3(0, 0, 1), 90), Vec3(1, 0, 0));
  ExpectVec(InputController::RotateBy(Vec3(1, 2, 0), -90), Vec3(0, 2, 1));
  ExpectVec(InputController::RotateBy(Vec3(0, 0, 1), 0), Vec3(0, 0, 1));

  engine::Screen::SetSize(540, 960);
  // At this screen size x and y come out doubled, and z is dropped.
  ExpectVec(InputController::AdjustDiff(Vec3(54, -96, 7)), Vec3(108, -192, 0));

  EXPECT_EQ(input->GetWorldPosition(At(100, 200)), Vec3(0));  // no camera yet
  engine::GameObject* eye = engine::Scene::Active().CreateObject("Camera");
  eye->transform().setPosition(Vec3(3, 10, -20));
  engine::Camera* camera = eye->AddComponent<engine::Camera>();
  // The camera's own conversion serves as reference for x and y; the controller's result then has
  // z set to 0, although the camera stands at z = -20.
  const Vec3 expected = camera->ScreenToWorldPoint(Vec3(100, 200, 0));
  const Vec3 world = input->GetWorldPosition(At(100, 200));
  EXPECT_NEAR(world.x, expected.x, 1e-4f);
  EXPECT_NEAR(world.y, expected.y, 1e-4f);
  EXPECT_EQ(world.z, 0.0f);
}

}  // namespace
