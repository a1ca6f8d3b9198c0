#include "game/debug/autoplay/flight_model.h"

#include "game/debug/autoplay/course_facts.h"
#include "game/debug/autoplay/course_probe.h"
#include "game/debug/autoplay/release_planner.h"
#include "game/session/input/input_controller.h"
#include "game/session/input/swing_controller.h"
#include "game/session/movement/swing_movement_controller.h"
#include "tests/game/session/input/player_rig.h"

namespace {

using engine::Vec3;
using Type = engine::InputScriptEntry::Type;

class FlightModelTest : public PlayerRig {
 protected:
  void SetUp() override {
    PlayerRig::SetUp();
    Play();
    Ground(-20, 130);
    Ground(160, 420);
    // After the rig's reset of the input module, which drops every finger listener.
    input = std::make_unique<InputController>(gameData);
  }
  void TearDown() override {
    input->Destroy();
    PlayerRig::TearDown();
  }
  // One frame of the real game: the finger's event, the rope step, the movement step.
  void GameFrame() {
    StepFrame();
    rope.Execute();
    movement.Execute();
  }
  static void Finger(Type type) {
    engine::InputScriptEntry e;
    e.type = type;
    e.position = engine::Vec2(270, 300);
    engine::Input::Inject(e);
  }
  FlightState Observed() const {
    FlightState s;
    s.position = player->agent().position;
    s.velocity = player->agent().velocity;
    s.state = player->GetCharacterState();
    return s;
  }

  std::unique_ptr<InputController> input;
  SwingController rope{gameData};
  SwingMovementController movement{gameData};
  CourseProbe probe;
};

// The bot can only plan with a model that moves exactly like the game: a press while running,
// a long hold, a release and the landing, frame by frame.
TEST_F(FlightModelTest, FollowsTheGameFrameByFrameFromPressToLanding) {
  Place(Vec3(0, 0.05f, 100), Vec3(0, 0, 12), CharacterState::Running);
  FlightModel model(config(), probe, 1e9f, -100.0f, kDt);
  FlightState s = Observed();

  int frame = 0;
  FlightEnd end = FlightEnd::Flying;
  bool released = false;
  while (end == FlightEnd::Flying && frame < 600) {
    if (frame == 0) {
      Finger(Type::Down);
      model.Press(s);
    }
    // Let go a little after passing under the anchor.
    if (!released && s.state == CharacterState::Swinging && s.position.z > s.hookPoint.z + 5) {
      Finger(Type::Up);
      model.Release(s);
      released = true;
    }
    GameFrame();
    end = model.Step(s);
    ++frame;
    SCOPED_TRACE(frame);
    ASSERT_EQ(s.state, player->GetCharacterState());
    ExpectVec(s.position, player->agent().position, 2e-3f);
    ExpectVec(s.velocity, player->agent().velocity, 2e-3f);
  }
  EXPECT_TRUE(released);
  EXPECT_EQ(end, FlightEnd::Landed);
  EXPECT_EQ(player->GetCharacterState(), CharacterState::Running);
  EXPECT_GT(s.position.z, 160.0f);  // over the gap
}

TEST_F(FlightModelTest, AHeldRopeLetsGoByItselfAndAFallEndsBelowTheKillHeight) {
  Place(Vec3(0, 20, 100), Vec3(0, 0, 10), CharacterState::Flying);
  FlightModel model(config(), probe, 1e9f, -30.0f, kDt);
  FlightState s = Observed();
  model.Press(s);
  CharacterState before = s.state;
  bool letGo = false;
  for (int i = 0; i < 400 && !letGo; ++i) {
    before = s.state;
    model.Step(s);
    letGo = before == CharacterState::Swinging && s.state == CharacterState::Flying;
  }
  ASSERT_TRUE(letGo);
  EXPECT_GT(s.position.z - s.hookPoint.z, 22.6f);

  // Over nothing at all the flight ends in a fall.
  FlightState over;
  over.position = Vec3(0, 10, 140);
  over.velocity = Vec3(0, 0, 1);
  FlightEnd end = FlightEnd::Flying;
  for (int i = 0; i < 600 && end == FlightEnd::Flying; ++i) end = model.Step(over);
  EXPECT_EQ(end, FlightEnd::Fell);
  EXPECT_LT(over.position.y, -30.0f);
}

TEST_F(FlightModelTest, ProbeFindsGroundGapsAndSpans) {
  EXPECT_FLOAT_EQ(probe.GroundTop(0, 50).value(), 0.0f);
  EXPECT_FALSE(probe.GroundTop(0, 145).has_value());
  EXPECT_FALSE(probe.GroundTop(20, 50).has_value());  // beside the course
  // The movement's ray starts 2 above: ground higher than that is not under the player.
  EXPECT_TRUE(probe.GroundUnder(Vec3(0, -1.9f, 50)).has_value());
  EXPECT_FALSE(probe.GroundUnder(Vec3(0, -2.1f, 50)).has_value());
  EXPECT_NEAR(probe.GapAhead(0, 100, 80), 30.0f, CourseProbe::kStepZ);
  EXPECT_EQ(probe.GapAhead(0, 200, 80), 80.0f);
  const CourseProbe::Span span = probe.SpanAt(0, 200, 400);
  EXPECT_NEAR(span.start, 160.0f, CourseProbe::kStepZ);
  EXPECT_NEAR(span.end, 420.0f, CourseProbe::kStepZ);
}

TEST_F(FlightModelTest, PlannerLandsAcrossTheGapAndGoesThroughARingOnTheWay) {
  Place(Vec3(0, 10, 120), Vec3(0, 4, 14), CharacterState::Swinging);
  session().hookPoint = Vec3(0, 37, 140);
  CourseFacts facts;
  facts.killY = -25.0f;
  FlightModel model(config(), probe, facts.finishZ, facts.killY, kDt);
  FlightState held = Observed();
  held.hookPoint = session().hookPoint;
  held.touchDown = true;

  const ReleasePlanner::Plan plain = ReleasePlanner(model, probe, facts).PlanHeld(held);
  ASSERT_TRUE(plain.valid());
  EXPECT_GE(plain.releaseIn, 0);
  EXPECT_GE(plain.outcome.last.position.z, 163.0f);  // clear of the far edge's lip
  EXPECT_EQ(plain.outcome.last.state, CharacterState::Running);

  // A ring on the path of another good release draws the plan through it.
  const ReleasePlanner plainPlanner(model, probe, facts);
  FlightState other;
  bool found = false;
  for (int k = 0; k < 120 && !found; k += 2) {
    if (std::abs(k - plain.releaseIn) < 8) continue;
    FlightState s = held;
    for (int i = 0; i < k; ++i) model.Step(s);
    if (s.state != CharacterState::Swinging) break;
    model.Release(s);
    if (plainPlanner.Coast(s).score <= ReleasePlanner::kInvalid * 0.5f) continue;
    for (int i = 0; i < 20; ++i) model.Step(s);
    other = s;
    found = true;
  }
  ASSERT_TRUE(found);
  CourseFacts withRing = facts;
  withRing.rings.push_back({{other.position, Vec3(3.2f, 3.2f, 0.75f)}, 40});
  const ReleasePlanner::Plan ringed = ReleasePlanner(model, probe, withRing).PlanHeld(held);
  ASSERT_TRUE(ringed.valid());
  EXPECT_EQ(ringed.outcome.rings, 1u);
  EXPECT_GT(ringed.outcome.score, plain.outcome.score);
}

}  // namespace
