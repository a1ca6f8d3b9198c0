#include <gtest/gtest.h>

#include "session_fixture.h"

namespace session_test {
namespace {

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
  EXPECT_GE(LineIndex("Present PauseMenu"), 0);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("save_game"));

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

TEST_F(SessionTest, BackgroundOutsidePlayOnlySaves) {
  Boot();
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_FALSE(Session()->isPaused);
  EXPECT_TRUE(SessionSteps());
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("save_game"));
}

TEST_F(SessionTest, ResumeOutsidePlayAddsTheListenerAndKeepsThePausedFlag) {
  Boot();
  ServiceLocator::GetService<Mono>().RemoveUpdateListener(
      engine::Action(main_->GetSessionController(), &SessionController::Execute));
  Session()->isPaused = true;
  PublishResume(false);
  EXPECT_TRUE(SessionSteps());
  EXPECT_TRUE(Session()->isPaused);
  PublishResume(false);  // adding it again changes nothing
  EXPECT_EQ(Host().updatelisteners().size(), 2u);
}

TEST_F(SessionTest, ResumeWithoutAFlagIsLoggedAndIgnored) {
  Boot();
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
  EXPECT_EQ(main_->GetSessionController(), nullptr);
  Step(3);
  ASSERT_NE(Session(), nullptr);
  EXPECT_EQ(Session()->state(), SessionState::START);
  EXPECT_FALSE(Session()->isPaused);
}

TEST_F(SessionTest, ManySessionsLeaveOnlyTheCurrentListeners) {
  Boot();
  for (int i = 0; i < 5; ++i) {
    SetState(SessionState::END);
    Step(3);
  }
  ASSERT_NE(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Host().pauseListeners().size(), 1u);
  EXPECT_EQ(Host().pauseListeners()[0], PauseAction(main_->GetSessionController(), &SessionController::Pause));
  EXPECT_EQ(Host().updatelisteners().size(), 2u);  // the haptic timer and the session
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::RESUME_BUTTON_CLICK), 1u);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::HOME_BUTTON_CLICK), 1u);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::STATE_CHANGED), 2u);  // Main and the state controller
}

}  // namespace
}  // namespace session_test
