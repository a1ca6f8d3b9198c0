/*
 * Checks the debug options that change the player's level and the input sensitivity, and the
 * script format that can carry option events. The options reach the game data through a function
 * given at registration, so a test can take the data away. A level change goes through the event
 * bus and ends a running session, whereas the sensitivity is written straight into the config. The
 * bus and the option list are global, so the fixture clears both before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/debug/debug_options.h"
#include "engine/input/input_script.h"
#include "game/debug/devtools/game_debug_options.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

namespace {
using engine::DebugOptions;

class GameDebugOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MiniBus::Clear();
    DebugOptions::Clear();
    // Player and config data exist from the start, but no session data, which is the state between
    // sessions.
    data.setPlayerData(std::make_unique<PlayerData>());
    data.setConfigData(std::make_unique<ConfigData>());
    // The function is called when an option is used, so a later change to the flag takes effect
    // without registering again. It captures the fixture, so the options must be cleared before
    // the fixture goes away.
    GameDebugOptions::Register([this] { return present ? &data : nullptr; });
  }
  void TearDown() override {
    MiniBus::Clear();
    DebugOptions::Clear();
  }
  GameData data;
  bool present = true;
};

// Keeps the payloads in order of arrival, so a test can check both the values and how often an
// event came.
struct Recorder {
  std::vector<std::int32_t> levels;
  std::vector<SessionState> states;
  void OnLevel(const EventPayload* p) { levels.push_back(p->Get<std::int32_t>("level")); }
  void OnState(const EventPayload* p) { states.push_back(p->Get<SessionState>("state")); }
};

TEST_F(GameDebugOptionsTest, OptionsAreListedByCategoryWithTheSensitivityRange) {
  // Player comes before Input, so the list is not sorted by name.
  EXPECT_EQ(DebugOptions::Categories(), (std::vector<std::string>{"Player", "Input"}));
  const DebugOptions::Option* level = DebugOptions::Find("SetLevel");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->kind, DebugOptions::Kind::Int);
  EXPECT_FALSE(level->min.has_value());
  const DebugOptions::Option* sensitivity = DebugOptions::Find("SetSensitivity");
  ASSERT_NE(sensitivity, nullptr);
  EXPECT_EQ(sensitivity->category, "Input");
  EXPECT_EQ(*sensitivity->min, 1.0);
  EXPECT_EQ(*sensitivity->max, 2.0);
}

TEST_F(GameDebugOptionsTest, SetLevelPublishesTheLevelAndEndsThePlay) {
  Recorder rec;
  // The handlers point at the local recorder, which therefore has to live through every Set call
  // in this test.
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_LEVEL, GameEventHandler(&rec, &Recorder::OnLevel));
  MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED, GameEventHandler(&rec, &Recorder::OnState));
  // Between sessions: the level changes, no state is touched.
  ASSERT_TRUE(DebugOptions::Set("SetLevel", 3));
  EXPECT_EQ(data.playerData()->level(), 3);
  EXPECT_TRUE(rec.states.empty());

  data.setSessionData(std::make_unique<SessionData>());
  data.sessionData()->setState(SessionState::PLAY);
  // Drops anything recorded by the move to PLAY, so that only the state caused by the option
  // remains.
  rec.states.clear();
  ASSERT_TRUE(DebugOptions::Set("SetLevel", 5.7));  // an integer option drops the fraction
  EXPECT_EQ(data.playerData()->level(), 5);
  EXPECT_EQ(rec.levels, (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(rec.states, std::vector<SessionState>{SessionState::END});
  EXPECT_EQ(*DebugOptions::Get("SetLevel"), 5.0);
}

TEST_F(GameDebugOptionsTest, SensitivityIsWrittenDirectlyWithinItsRange) {
  // Values outside 1 to 2 are moved to the nearest end: 2.5 is stored as 2 and 0.2 as 1.
  struct Case {
    double in;
    float stored;
  } cases[] = {{1.5, 1.5f}, {2.5, 2.0f}, {0.2, 1.0f}, {1.0, 1.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(DebugOptions::Set("SetSensitivity", c.in));
    EXPECT_FLOAT_EQ(data.configData()->sensitivity, c.stored) << c.in;
  }
  engine::LogCapture log;
  EXPECT_FALSE(DebugOptions::Set("SetSpeed", 1));
  EXPECT_TRUE(log.Contains("no option \"SetSpeed\""));
  // A value that is not a number is refused, and the 1.0 stored by the last case stays.
  EXPECT_FALSE(DebugOptions::Set("SetSensitivity", std::nan("")));
  EXPECT_FLOAT_EQ(data.configData()->sensitivity, 1.0f);
  present = false;  // no game running: reads 0, writes are dropped
  // Set still returns true without a game: the option exists, only its write has no target.
  EXPECT_TRUE(DebugOptions::Set("SetLevel", 9));
  EXPECT_EQ(*DebugOptions::Get("SetLevel"), 0.0);
  EXPECT_EQ(data.playerData()->level(), 1);  // untouched
}

TEST(InputScriptOptionTest, OptionEventsNeedANameAndANumber) {
  const auto ok = engine::ParseInputScript(
      R"([{"frame":3,"type":"option","name":"SetLevel","value":5},)"
      R"({"frame":4,"type":"option","name":"SetSensitivity","value":1.25}])");
  ASSERT_TRUE(ok.ok()) << ok.error;
  ASSERT_EQ(ok.entries.size(), 2u);
  EXPECT_EQ(ok.entries[0].type, engine::InputScriptEntry::Type::Option);
  EXPECT_EQ(ok.entries[0].name, "SetLevel");
  EXPECT_EQ(ok.entries[1].value, 1.25);
  // In order: no value, a value given as a string, no name, and an unknown extra key. Each one
  // makes the whole parse fail.
  for (const char* bad : {R"([{"frame":1,"type":"option","name":"SetLevel"}])",
                          R"([{"frame":1,"type":"option","name":"SetLevel","value":"5"}])",
                          R"([{"frame":1,"type":"option","value":5}])",
                          R"([{"frame":1,"type":"option","name":"SetLevel","value":5,"x":1}])"}) {
    EXPECT_FALSE(engine::ParseInputScript(bad).ok()) << bad;
  }
}

}  // namespace
