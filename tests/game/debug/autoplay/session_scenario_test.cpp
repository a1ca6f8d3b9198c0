/*
 * Plays short scenes of the booted game and checks the player's state, speed and position at each
 * stage: the start jump, the rope from hooking to release, and a run off an edge. Each test
 * injects finger or button events and steps until the expected character state appears. The frame
 * limits are part of the checks, tight where the game must react at once and wide where a flight
 * or run takes its time.
 */
#include <cmath>

#include "engine/render/world_text.h"
#include "game/services/core/event_payload.h"
#include "game/services/core/game_event.h"
#include "game/views/characters/crowd_count_label.h"
#include "tests/game/debug/autoplay/game_run.h"

namespace {

using engine::Vec3;
using Type = engine::InputScriptEntry::Type;

TEST_F(GameRun, PlayStartsWithTheJump) {
  ASSERT_TRUE(StepUntil([] { return Tappable("StartButton"); }, 600));
  EXPECT_EQ(Session()->state(), SessionState::START);
  // The crowd's count stays out of the title card's way until play starts.
  CrowdCountLabel* count = Player()->GetComponentInChildren<CrowdCountLabel>(true);
  ASSERT_NE(count, nullptr);
  ASSERT_NE(count->label, nullptr);
  EXPECT_EQ(count->label->color.a, 0.0f);
  // Pressing behind the menu does nothing.
  Inject(Type::Down);
  // Stepping between press and release lets the game see them in separate frames.
  Step(2);
  Inject(Type::Up);
  Step(2);
  EXPECT_TRUE(Is(CharacterState::Idle));

  Vec3 launch(0.0f);
  CharacterState launchState = CharacterState::Idle;
  // The launch is sampled inside the event because later movement in the same or a following frame
  // could already have changed the velocity by the time StepUntil returns. Changes to other
  // session states are ignored.
  MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED,
                            GameEventHandler::Lambda([&](const EventPayload*) {
                              if (Session()->state() != SessionState::PLAY) return;
                              launch = Player()->agent().velocity;
                              launchState = PlayerState();
                            }));
  Inject(Type::Button, {}, "StartButton");
  ASSERT_TRUE(StepUntil([] { return Session()->state() == SessionState::PLAY; }, 5));
  EXPECT_EQ(launchState, CharacterState::Jumping);
  EXPECT_NEAR(launch.x, 0.0f, 1e-5f);
  EXPECT_NEAR(launch.y, 20.0f, 1e-5f);
  EXPECT_NEAR(launch.z, 6.5f, 1e-5f);
  EXPECT_TRUE(Session()->isPlayable);
  // Five frames are about 0.08 seconds, so the fade has to be nearly done by then.
  Step(5);
  EXPECT_GT(count->label->color.a, 0.9f) << "the count fades in with play";
}

TEST_F(GameRun, PressHooksAnchorsAndReleaseFliesLandsAndRuns) {
  ASSERT_TRUE(StartPlaying());
  // A third of a second lets the start jump get under way, so the press comes in the air and leads
  // to hooking; a press while running would jump first.
  Step(20);
  Inject(Type::Down);
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Hooking); }, 3));
  const float pressY = PlayerPosition().y;
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Swinging); }, 12));
  const Vec3 hook = Session()->hookPoint;
  EXPECT_EQ(hook.x, 0.0f);
  EXPECT_GT(hook.y, pressY + 25.0f);
  // Every player clone draws the rope to the anchor.
  Step();
  ASSERT_FALSE(Player()->clones.empty());
  for (const CloneViewController* clone : Player()->clones) {
    ASSERT_NE(clone->lineRenderer, nullptr);
    // Point 1 is the rope's anchor end. The step before this gives the clones a frame to draw with
    // the final hook point.
    EXPECT_EQ(clone->lineRenderer->GetPosition(1), hook);
  }

  Step(30);
  ASSERT_TRUE(Is(CharacterState::Swinging));
  // Taken just before the release to measure its boost: at a forward speed of 15, the flight must
  // begin above 24.
  const float vz = Player()->agent().velocity.z;
  Inject(Type::Up);
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Flying); }, 3));
  EXPECT_GT(Player()->agent().velocity.z, vz + 9.0f);
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Running); }, 600));
  // The player's origin rests 0.05 above the surface it runs on.
  EXPECT_NEAR(PlayerPosition().y, 0.05f, 1e-3f);  // the first platform's top is at 0
  Step(30);
  EXPECT_TRUE(Is(CharacterState::Running));
  EXPECT_GE(Player()->agent().velocity.z, 12.0f);
}

TEST_F(GameRun, RunningOffAnEdgeFallsAndAPressWhileRunningJumpsFirst) {
  ASSERT_TRUE(StartPlaying());
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Running); }, 600));

  // A press on the ground jumps; held, the rope goes out once the rise slows.
  Inject(Type::Down);
  ASSERT_TRUE(StepUntil([] { return !Is(CharacterState::Running); }, 3));
  EXPECT_TRUE(Is(CharacterState::Jumping));
  EXPECT_GT(Player()->agent().velocity.y, 14.0f);
  // No new press is injected: the finger is still down from the jump, and holding it is what sends
  // the rope out.
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Hooking); }, 120));
  // The jump began above 14 upwards, so a value below 5 shows that the rope waited for the rise to
  // slow.
  EXPECT_LT(Player()->agent().velocity.y, 5.0f);
  Inject(Type::Up);
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Running); }, 900));

  // Left alone the runner reaches the first gap and drops into it.
  const float groundY = PlayerPosition().y;
  // With no finger down, going from running to flying can only come from losing the ground. The
  // limit is 30 seconds of running.
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Flying); }, 1800));
  // After a second in the air, a drop of more than 5 tells a real fall from a small step down.
  Step(60);
  EXPECT_LT(PlayerPosition().y, groundY - 5.0f);
}

}  // namespace
