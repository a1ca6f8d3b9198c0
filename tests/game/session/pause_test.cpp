/*
 * Drives the pause handling of a running session through the engine's application-pause call and
 * the resume and home events on the bus, then checks the session flags, the update listener and
 * the top menu. The tests boot a session through the fixture, and those that need a real pause
 * move it to PLAY first, because outside PLAY the same call saves without pausing. Returning to
 * the foreground does not resume play; that takes a resume event whose flag is false. The last
 * test ends several sessions in a row to show that listeners and handlers do not pile up.
 */
#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "game/views/characters/player_view_controller.h"
#include "session_fixture.h"

namespace session_test {
namespace {

// The flag is the wanted paused state, not a toggle: false resumes and true pauses again. The
// payload lives on this stack frame, so its address is good only while the publish call runs.
void PublishResume(bool pause) {
  EventPayload data;
  data.Set("pause", pause);
  MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK, &data);
}

TEST_F(SessionTest, BackgroundDuringPlayPausesUntilTheResumeButton) {
  Boot();
  SetState(SessionState::PLAY);
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_TRUE(Session()->isPaused);
  EXPECT_FALSE(SessionSteps());
  EXPECT_EQ(TopMenu(), "PauseMenu");
  EXPECT_TRUE(engine::DeviceStore::HasKey("save_game"));

  // Coming back to the foreground and running a whole frame must both leave the pause in place.
  engine::Runtime::Get().SetApplicationPaused(false);
  Step();
  EXPECT_TRUE(Session()->isPaused);
  EXPECT_FALSE(SessionSteps());

  PublishResume(false);
  EXPECT_FALSE(Session()->isPaused);
  EXPECT_TRUE(SessionSteps());
  PublishResume(true);
  EXPECT_TRUE(Session()->isPaused);
  EXPECT_FALSE(SessionSteps());
}

// A finger held into a pause neither steers nor releases once play resumes: it was dropped.
TEST_F(SessionTest, PauseDropsTheHeldFinger) {
  Boot();
  SetState(SessionState::PLAY);
  Session()->isPlayable = true;
  Step();
  PlayerViewController* player = Session()->player;
  ASSERT_NE(player, nullptr);
  auto send = [](engine::InputScriptEntry::Type type, float x) {
    engine::InputScriptEntry e;
    e.type = type;
    e.position = engine::Vec2(x, 600);
    engine::Input::Inject(e);
  };
  send(engine::InputScriptEntry::Type::Down, 500);
  Step();
  // Fatal on purpose: if the press had never registered, the check below that the pause clears
  // touchDown would pass without proving anything.
  ASSERT_TRUE(Session()->touchDown);
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_FALSE(Session()->touchDown);
  engine::Runtime::Get().SetApplicationPaused(false);
  PublishResume(false);
  // Taken after the resume and before the moves, so the comparison covers only what the old finger
  // does. The moves run from x = 540 to 700, and the release comes at 700 too.
  const float x = player->transform().position().x;
  const CharacterState state = player->GetCharacterState();
  for (int i = 1; i <= 5; ++i) {
    send(engine::InputScriptEntry::Type::Move, 500.0f + 40.0f * static_cast<float>(i));
    Step();
  }
  send(engine::InputScriptEntry::Type::Up, 700);
  Step();
  EXPECT_FLOAT_EQ(player->transform().position().x, x);
  EXPECT_EQ(player->GetCharacterState(), state);
  EXPECT_FALSE(Session()->touchDown);
}

// After Boot the state is still START, so the pause call writes the record but leaves the flag and
// the update listener alone.
TEST_F(SessionTest, BackgroundOutsidePlayOnlySaves) {
  Boot();
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_FALSE(Session()->isPaused);
  EXPECT_TRUE(SessionSteps());
  EXPECT_TRUE(engine::DeviceStore::HasKey("save_game"));
}

TEST_F(SessionTest, ResumeOutsidePlayAddsTheListenerAndKeepsThePausedFlag) {
  Boot();
  // The listener is taken off by hand so that the resume has something to add. An Action built
  // afresh from the same object and method compares equal to the registered one.
  ServiceLocator::GetService<Mono>().RemoveUpdateListener(
      engine::Action(main_->GetSessionController(), &SessionController::Execute));
  Session()->isPaused = true;
  PublishResume(false);
  EXPECT_TRUE(SessionSteps());
  EXPECT_TRUE(Session()->isPaused);
  const std::size_t listeners = Host().updatelisteners().size();
  PublishResume(false);  // adding it again changes nothing
  EXPECT_EQ(Host().updatelisteners().size(), listeners);
}

TEST_F(SessionTest, ResumeWithoutAFlagIsLoggedAndIgnored) {
  Boot();
  // No payload at all is passed here, so the handler has to cope without the flag.
  MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK);
  EXPECT_TRUE(SessionSteps());
  EXPECT_GE(LineIndex("RESUME_BUTTON_CLICK without a \"pause\" flag"), 0);
}

TEST_F(SessionTest, HomeButtonEndsAPausedSession) {
  Boot();
  SetState(SessionState::PLAY);
  engine::Runtime::Get().SetApplicationPaused(true);
  engine::Runtime::Get().SetApplicationPaused(false);
  MiniBus::PublishGameEvent(GameEvent::HOME_BUTTON_CLICK);
  // The controller is gone as soon as the publish call returns; its successor needs the three
  // frames stepped next.
  EXPECT_EQ(main_->GetSessionController(), nullptr);
  Step(3);
  ASSERT_NE(Session(), nullptr);
  EXPECT_EQ(Session()->state(), SessionState::START);
  EXPECT_FALSE(Session()->isPaused);
}

TEST_F(SessionTest, ManySessionsLeaveOnlyTheCurrentListeners) {
  // The baselines already include the listeners of the first session, so equal counts later mean
  // that each ended session took its own away.
  Boot();
  const std::size_t pause = Host().pauseListeners().size();
  const std::size_t update = Host().updatelisteners().size();
  const GameEvent events[] = {GameEvent::STATE_CHANGED, GameEvent::RESUME_BUTTON_CLICK,
                              GameEvent::HOME_BUTTON_CLICK};
  std::vector<std::size_t> handlers;
  for (const GameEvent e : events) handlers.push_back(MiniBus::HandlerCount(e));
  for (int i = 0; i < 5; ++i) {
    SetState(SessionState::END);
    // Session() is null right after END, so the next pass could not set a state without these
    // frames.
    Step(3);
  }
  ASSERT_NE(main_->GetSessionController(), nullptr);
  const PauseAction current(main_->GetSessionController(), &SessionController::Pause);
  const auto& listeners = Host().pauseListeners();
  // The total alone would also match if a stale listener had stayed and the new one were missing,
  // so the current controller is looked up by itself.
  EXPECT_EQ(std::count(listeners.begin(), listeners.end(), current), 1);
  EXPECT_EQ(listeners.size(), pause);
  EXPECT_EQ(Host().updatelisteners().size(), update);
  for (std::size_t i = 0; i < std::size(events); ++i) {
    EXPECT_EQ(MiniBus::HandlerCount(events[i]), handlers[i]) << ToString(events[i]);
  }
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::RESUME_BUTTON_CLICK), 1u);
}

}  // namespace
}  // namespace session_test
