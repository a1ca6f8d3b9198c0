/*
 * Pins the default values and small behaviours of the session's data records, enums and constants,
 * so that a changed default or number fails here and not somewhere in play. The tests build a
 * record and read it back; they need no scene, services or bus. Some of the numbers are also what
 * the input controller tests calculate with, so a change here usually has to be followed there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "game/session/data/agent.h"
#include "game/session/data/constants.h"
#include "game/session/data/game_data.h"
#include "game/session/data/game_enums.h"

using engine::Vec2;
using engine::Vec3;

TEST(SessionDataTest, NewRecordDefaults) {
  const SessionData s;
  EXPECT_EQ(s.state(), SessionState::START);
  EXPECT_EQ(s.timeScale, 1.0f);
  // A position far off the 540 by 960 screen of the input tests stands for no touch yet; those
  // tests expect to find it still here after an ignored press.
  EXPECT_EQ(s.inputStartPos, Vec2(-5000.0f, -5000.0f));
  EXPECT_EQ(s.inputLastPos, Vec2(-5000.0f, -5000.0f));
  EXPECT_EQ(s.botWinProbability, 0.1f);

  for (float v : {s.feverMeter(), s.powerModeTimer, s.levelLength, s.feverTimer, s.endDecel}) {
    EXPECT_EQ(v, 0.0f);
  }
  EXPECT_EQ(s.score, 0);
  for (bool flag : {s.isPlayable, s.isLevelCompleted, s.isSessionOver, s.isLevelFailed,
                    s.isFeverModeOn, s.isPaused, s.reversedMode, s.hasCrossedFinishLine,
                    s.updatesClonesArray, s.touchDown, s.shouldRenderAim}) {
    EXPECT_FALSE(flag);
  }
  for (const Vec3& v :
       {s.hookPoint, s.playerSwingDisplacementLastFrame, s.playerInputDisplacementLastFrame,
        s.clonesAvgPosition, s.startPos, s.finishPos}) {
    EXPECT_EQ(v, Vec3(0.0f));
  }
  // The pointers have different types, and the cast to const void* lets one list hold them all.
  for (const void* ref :
       {static_cast<const void*>(s.player), static_cast<const void*>(s.level),
        static_cast<const void*>(s.mainEnemy), static_cast<const void*>(s.levelData),
        static_cast<const void*>(s.finishLine), static_cast<const void*>(s.battleEnemy),
        static_cast<const void*>(s.endboard), static_cast<const void*>(s.aimLineRenderer)}) {
    EXPECT_EQ(ref, nullptr);
  }
  EXPECT_TRUE(s.highlightableObjects.empty());
  EXPECT_TRUE(s.highlightedObjects.empty());
  EXPECT_TRUE(s.multipliers.empty());
  EXPECT_TRUE(s.characters.empty());
}

TEST(PlayerDataTest, NewRecordDefaults) {
  const PlayerData p;
  EXPECT_EQ(p.level(), 1);
  // The public field and the getter must agree, as both give access to the same level.
  EXPECT_EQ(p.Level, 1);
  EXPECT_EQ(p.name, "Player");
  EXPECT_EQ(p.hardCurrency, 0);
  EXPECT_EQ(p.highScore, 0);
  EXPECT_EQ(p.levelProgress(), 0.0f);
  EXPECT_EQ(p.softCurrency(), 0);
}

// The tuning values the play session steers by; a wrong default changes the game's feel.
TEST(ConfigDataTest, GameplayDefaults) {
  const ConfigData c;
  EXPECT_EQ(c.maxLevelCount, 4);
  EXPECT_EQ(c.tutorialLevelCount, 0);
  EXPECT_EQ(c.playerScale, Vec3(1.0f));
  EXPECT_EQ(c.hookAngle, 36.0f);
  EXPECT_EQ(c.hookAngleLimt, -45.0f);
  // With swingTheta below, this sets the sideways step of a full drag in the input tests: 32
  // sin(1.5 deg) * 0.6 = 0.5026.
  EXPECT_EQ(c.swingRopeHeight, 32.0f);
  EXPECT_EQ(c.hookGrowthSpeed, 200.0f);
  EXPECT_EQ(c.swingAcc, 24.0f);
  // The forward speed a release adds in the input tests, from 20 to 30.
  EXPECT_EQ(c.swingPush, 10.0f);
  EXPECT_EQ(c.swingTheta, 1.5f);
  EXPECT_EQ(c.slideWidth, 9.0f);
  EXPECT_EQ(c.gravity, 10.0f);
  EXPECT_EQ(c.fallMultiplier, 1.25f);
  EXPECT_EQ(c.dragCoefficient, 0.25f);
  // The upward speed of a jump from running in the input tests.
  EXPECT_EQ(c.jumpVel, 15.0f);
  EXPECT_EQ(c.minRunningSpeed, 12.0f);
  EXPECT_EQ(c.defaultAccel, 12.0f);
  EXPECT_EQ(c.groundTouchMargin, 0.1f);
  EXPECT_EQ(c.battleDistance, 15.0f);
  EXPECT_TRUE(c.changeEnvironment);
  EXPECT_TRUE(c.allowCameraMovement);
}

TEST(GameDataTest, PartsStartAbsentAndAreReplaceable) {
  GameData g;
  EXPECT_EQ(g.playerData(), nullptr);
  EXPECT_EQ(g.sessionData(), nullptr);
  EXPECT_EQ(g.configData(), nullptr);
  g.setPlayerData(std::make_unique<PlayerData>());
  g.setConfigData(std::make_unique<ConfigData>());
  auto first = std::make_unique<SessionData>();
  // Taken before the move, so that the comparison shows the record itself was handed over and not
  // a copy.
  SessionData* firstRaw = first.get();
  g.setSessionData(std::move(first));
  EXPECT_EQ(g.sessionData(), firstRaw);
  g.setSessionData(nullptr);
  EXPECT_EQ(g.sessionData(), nullptr);
  // Dropping the session must leave the player and config records in place.
  EXPECT_NE(g.playerData(), nullptr);
  EXPECT_NE(g.configData(), nullptr);
}

TEST(AgentTest, Constructors) {
  const Vec3 pos(1, 2, 3), vel(0, 0, 4), accel(0, -10, 0), dir(1, 0, 0);

  // With two vectors the second is a heading; with three, the second and third are velocity and
  // acceleration.
  const Agent headed(pos, dir);
  EXPECT_EQ(headed.position, pos);
  EXPECT_EQ(headed.direction, dir);
  EXPECT_EQ(headed.velocity, Vec3(0.0f));
  EXPECT_EQ(headed.acceleration, Vec3(0.0f));
  EXPECT_EQ(headed.hookR, 0.0f);

  const Agent moving(pos, vel, accel);
  EXPECT_EQ(moving.velocity, vel);
  EXPECT_EQ(moving.acceleration, accel);
  // Derived from the velocity: (0, 0, 4) divided by its length 4.
  EXPECT_EQ(moving.direction, Vec3(0, 0, 1));
  EXPECT_EQ(Agent(pos, Vec3(0.0f), accel).direction, Vec3(0.0f));  // no NaN from zero speed

  const Agent full(pos, vel, accel, dir);
  // A heading that is passed in wins over the velocity, which here points along z and not x.
  EXPECT_EQ(full.direction, dir);
  EXPECT_EQ(full.velocity, vel);
}

TEST(AgentTest, StopKeepsPositionAndHeading) {
  Agent a(Vec3(1, 2, 3), Vec3(3, 0, 4), Vec3(0, -10, 0));
  a.hookR = 32.0f;
  a.Stop();
  EXPECT_EQ(a.velocity, Vec3(0.0f));
  EXPECT_EQ(a.acceleration, Vec3(0.0f));
  EXPECT_EQ(a.position, Vec3(1, 2, 3));
  // The velocity (3, 0, 4) has length 5, which gave this heading at construction. Stop() must not
  // derive it again, since zero velocity yields a zero heading.
  EXPECT_EQ(a.direction, Vec3(0.6f, 0.0f, 0.8f));
  EXPECT_EQ(a.hookR, 32.0f);
}

TEST(EnumsTest, NamesAndNumbers) {
  EXPECT_EQ(ToString(SessionState::END_ANIMATION), "END_ANIMATION");
  // A value without an enumerator is printed as the type's name and the number.
  EXPECT_EQ(ToString(static_cast<SessionState>(9)), "SessionState(9)");
  EXPECT_EQ(ToString(CharacterState::Finished), "Finished");
  EXPECT_EQ(ToString(GameElementType::ENVIRONMENT), "ENVIRONMENT");
  // Stored and published as numbers: the values are part of the formats.
  EXPECT_EQ(static_cast<int>(SessionState::END), 4);
  EXPECT_EQ(static_cast<int>(CharacterState::Battle), 7);
  EXPECT_EQ(static_cast<int>(GameElementType::MULRING), 3);
  EXPECT_EQ(static_cast<int>(RagdollState::Fly), 11);
}

TEST(ConstantsTest, NameListHoldsDistinctShortHandles) {
  const auto& names = Constants::Game::NAME_LIST;
  std::set<std::string> distinct;
  for (const char* n : names) {
    ASSERT_NE(n, nullptr);
    const std::size_t length = std::strlen(n);
    EXPECT_GT(length, 0u);
    EXPECT_LE(length, 16u) << n;
    distinct.insert(n);
  }
  // A set drops repeats, so one duplicate name would leave it smaller than the list.
  EXPECT_EQ(distinct.size(), names.size());
  EXPECT_EQ(names.size(), 159u);
}

TEST(ConstantsTest, FolderKeysCompose) {
  // One side is a std::string so that == compares characters; two plain char pointers would be
  // compared by address.
  EXPECT_EQ(
      std::string(Constants::ResourceKeys::PREFAB_FOLDER) + Constants::ResourceKeys::GAME_ELEMENTS,
      Constants::ResourceKeys::GAME_ELEMENTS_FOLDER);
  EXPECT_STREQ(Constants::ResourceKeys::MATERIALS, "Materieals/");
  EXPECT_STREQ(Constants::Metagame::StarsCollected, "GemsCollected");
}
