// Why a level ended and what a win pays.
#include "game/session/finish/level_end.h"

#include "game/views/characters/player_view_controller.h"
#include "session_fixture.h"

namespace session_test {
namespace {

TEST(LevelEndCoins, PayByTheCrowdLeftWithAFloorAndTheBoardPrize) {
  struct Case {
    std::int32_t left, prize, coins;
  };
  const Case cases[] = {{0, 0, 10},   {3, 0, 10},     {5, 0, 10},  {6, 0, 12},
                        {75, 0, 150}, {40, 200, 280}, {-4, -1, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelEnd::CoinsFor(c.left, c.prize), c.coins) << c.left << " " << c.prize;
  }
  EXPECT_EQ(LevelEnd::Caption("fell"), "You fell");
  EXPECT_EQ(LevelEnd::Caption("crowd"), "Your crowd is gone");
  EXPECT_EQ(LevelEnd::Caption("enemy"), "");
}

TEST_F(SessionTest, EndAnimationSettlesTheReasonAndPaysAWinOnce) {
  engine::DeviceStore::SetString("save_game", R"({"level":2,"softCurrency":30})");
  Boot();
  Step(120);  // the starting crowd spawns
  PlayerViewController* player = Session()->player;
  ASSERT_NE(player, nullptr);
  const auto left = static_cast<std::int32_t>(player->clones.size());
  Session()->isLevelCompleted = true;
  SetState(SessionState::END_ANIMATION);
  EXPECT_EQ(Session()->endReason, "enemy");
  EXPECT_EQ(Session()->coinsEarned, LevelEnd::CoinsFor(left, 0));
  EXPECT_EQ(Data().playerData()->softCurrency(), 30 + Session()->coinsEarned);
  SetState(SessionState::END_ANIMATION);  // a second publication pays nothing more
  EXPECT_EQ(Data().playerData()->softCurrency(), 30 + Session()->coinsEarned);
  SetState(SessionState::END);
  EXPECT_NE(engine::DeviceStore::GetString("save_game")
                .find("\"softCurrency\":" + std::to_string(30 + LevelEnd::CoinsFor(left, 0))),
            std::string::npos);

  // A loss on the course pays nothing; the player below the start point has fallen.
  Step(4);
  ASSERT_NE(Session(), nullptr);
  const std::int32_t coins = Data().playerData()->softCurrency();
  Session()->player->transform().setPosition(Session()->startPos -
                                             engine::Vec3(0.0f, LevelEnd::kFallDepth + 1.0f, 0.0f));
  SetState(SessionState::END_ANIMATION);
  EXPECT_EQ(Session()->endReason, "fell");
  EXPECT_EQ(Session()->coinsEarned, 0);
  EXPECT_EQ(Data().playerData()->softCurrency(), coins);
}

}  // namespace
}  // namespace session_test
