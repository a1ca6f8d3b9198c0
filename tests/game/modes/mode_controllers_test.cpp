#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/modes/fever_mode_controller.h"
#include "game/modes/power_up_mode_controller.h"
#include "game/modes/time_scale_controller.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

namespace {

// A bare game record with a session, on a clock that steps 1/60 s of real time per frame.
class ModeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Time::setTimeScale(1.0f);
    MiniBus::Clear();
    data_.setConfigData(std::make_unique<ConfigData>());
    data_.setSessionData(std::make_unique<SessionData>());
    MiniBus::SubscribeToEvent(GameEvent::FEVER_UPDATED,
                              GameEventHandler(this, &ModeControllerTest::OnFever));
    MiniBus::SubscribeToEvent(GameEvent::POWER_MODE_STOP,
                              GameEventHandler(this, &ModeControllerTest::OnStop));
  }
  void TearDown() override {
    MiniBus::Clear();
    engine::Time::setTimeScale(1.0f);
    engine::Runtime::Get().Reset();
  }
  // One frame of the engine clock, then the controller's step.
  static void Frame(IController& c) {
    engine::Runtime::Get().StepFrame(1.0f / 60.0f);
    c.Execute();
  }
  void OnFever(const EventPayload* p) { fevers_.push_back(p->Get<float>("fever")); }
  void OnStop(const EventPayload* p) {
    ASSERT_NE(p, nullptr) << "POWER_MODE_STOP carries an empty payload, not none";
    stops_.push_back(engine::Time::unscaledTime());
  }
  SessionData& Session() { return *data_.sessionData(); }

  GameData data_;
  std::vector<float> fevers_;
  std::vector<float> stops_;
};

TEST_F(ModeControllerTest, FeverMeterFallsEveryFrameAndAFullMeterStartsTheTimer) {
  FeverModeController fever(data_);
  Frame(fever);
  Frame(fever);
  EXPECT_EQ(fevers_, (std::vector<float>{0.0f, 0.0f})) << "an empty meter still publishes";

  fevers_.clear();
  Session().setFeverMeter(0.35f);
  Frame(fever);
  Frame(fever);
  ASSERT_EQ(fevers_.size(), 3u);
  EXPECT_FLOAT_EQ(fevers_[1], 0.25f);
  EXPECT_FLOAT_EQ(fevers_[2], 0.15f);
  EXPECT_FLOAT_EQ(Session().feverTimer, 0.0f);

  // At or past the requirement: emptied at once (a second publication) and the timer set.
  fevers_.clear();
  Session().setFeverMeter(1.5f);
  EXPECT_EQ(fevers_, (std::vector<float>{1.5f, 0.0f}));
  EXPECT_FLOAT_EQ(Session().feverMeter(), 0.0f);
  EXPECT_FLOAT_EQ(Session().feverTimer, 5.0f);

  // The timer counts game time only while fever mode is on.
  Frame(fever);
  EXPECT_FLOAT_EQ(Session().feverTimer, 5.0f);
  Session().isFeverModeOn = true;
  engine::Time::setTimeScale(0.5f);
  for (int i = 0; i < 60; ++i) Frame(fever);
  EXPECT_NEAR(Session().feverTimer, 4.5f, 1e-4f);

  // A meter above the cap is clamped to it on the way down; after Destroy nothing reacts.
  fever.Destroy();
  fevers_.clear();
  Session().setFeverMeter(1.5f);
  EXPECT_EQ(fevers_, (std::vector<float>{1.5f}));
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::FEVER_UPDATED), 1u) << "only the test's own";
}

TEST_F(ModeControllerTest, PowerUpStopsOnceSixRealSecondsAfterTheLastStart) {
  PowerUpModeController power(data_);
  engine::Time::setTimeScale(0.25f);  // the countdown runs on real time
  for (int i = 0; i < 30; ++i) Frame(power);
  EXPECT_TRUE(stops_.empty()) << "nothing started: nothing stops";

  MiniBus::PublishGameEvent(GameEvent::POWER_MODE_START, EventPayload{});
  const float start = engine::Time::unscaledTime();
  for (int i = 0; i < 120; ++i) Frame(power);
  EXPECT_TRUE(power.powerModeOn);
  // A second start two seconds in restarts the six seconds.
  MiniBus::PublishGameEvent(GameEvent::POWER_MODE_START);  // no payload: it is not read
  const float restart = engine::Time::unscaledTime();
  for (int i = 0; i < 600; ++i) Frame(power);
  ASSERT_EQ(stops_.size(), 1u);
  EXPECT_GT(restart, start);
  EXPECT_NEAR(stops_[0] - restart, 6.0f, 1.5f / 60.0f);
  EXPECT_FALSE(power.powerModeOn);

  power.Destroy();
  MiniBus::PublishGameEvent(GameEvent::POWER_MODE_START);
  EXPECT_LE(Session().powerModeTimer, 0.0f) << "a destroyed controller ignores the start";
}

TEST_F(ModeControllerTest, TimeScaleEasesTowardTheRequestWithinItsRates) {
  TimeScaleController speed(data_);
  EXPECT_FLOAT_EQ(speed.timeScale, 1.0f);
  struct Case {
    float request;
    float expectedSeconds;  // falls at 1 per real second, rises at 5
  };
  for (const Case c : {Case{0.25f, 0.75f}, Case{1.0f, 0.15f}, Case{1.005f, 0.0f}}) {
    Session().timeScale = c.request;
    int frames = 0;
    while (std::abs(engine::Time::timeScale() - c.request) > 0.01f && frames < 600) {
      const float before = engine::Time::timeScale();
      Frame(speed);
      ++frames;
      const float change = engine::Time::timeScale() - before;
      EXPECT_GE(change, -1.0f / 60.0f - 1e-6f);
      EXPECT_LE(change, 5.0f / 60.0f + 1e-6f);
      EXPECT_FLOAT_EQ(speed.timeScale, engine::Time::timeScale());
    }
    EXPECT_NEAR(frames / 60.0f, c.expectedSeconds, 1.5f / 60.0f) << "request " << c.request;
  }
  // A full step, then within 0.01 of the request it is left alone.
  engine::Time::setTimeScale(0.52f);
  Session().timeScale = 0.5f;
  Frame(speed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.52f - 1.0f / 60.0f);
  Frame(speed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.52f - 1.0f / 60.0f);
}

}  // namespace
