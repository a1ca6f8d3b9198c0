#include "game/debug/autoplay/autoplay_bot.h"

#include <algorithm>

#include "game/session/data/player_data.h"
#include "tests/game/debug/autoplay/game_run.h"

namespace {

// The bot plays level 1 of the shipped game from the main menu, through the end-of-level menu
// and on into the next level, with nothing but the finger and the buttons.
TEST_F(GameRun, BotWinsLevelOneAndGoesOnToTheNext) {
  AutoplayBot* bot = AutoplayBot::Launch();
  ASSERT_TRUE(StepUntil([] { return Session() && Session()->state() == SessionState::PLAY; }, 600));
  EXPECT_EQ(bot->journal().startTaps, 1);
  const float endZ = EndPointZ();
  const float startY = PlayerPosition().y;

  float furthest = 0.0f;
  float lowest = startY;
  const bool ended = StepUntil(
      [&] {
        furthest = std::max(furthest, PlayerPosition().z);
        lowest = std::min(lowest, PlayerPosition().y);
        return Session()->state() == SessionState::END_ANIMATION;
      },
      60 * 120);
  ASSERT_TRUE(ended);
  EXPECT_GT(furthest, endZ);
  EXPECT_GT(lowest, startY - 5.0f);  // never fell into a gap
  EXPECT_TRUE(Session()->isLevelCompleted);
  EXPECT_GT(Player()->clones.size(), 0u);
  EXPECT_GT(bot->journal().presses, 0);
  EXPECT_EQ(bot->journal().presses, bot->journal().releases);

  // The end card's NEXT, which starts the new session for level 2 by itself.
  ASSERT_TRUE(StepUntil([] { return Session() == nullptr; }, 600));
  EXPECT_GE(bot->journal().continueTaps, 1);
  ASSERT_TRUE(StepUntil([] { return Session() && Session()->state() == SessionState::PLAY; }, 600));
  EXPECT_EQ(Main::Instance()->GetGameData().playerData()->level(), 2);
  EXPECT_EQ(bot->journal().startTaps, 1) << "NEXT pressed start, not the bot";
}

}  // namespace
