// Why a level ended and what a win pays.
#include "game/session/finish/level_end.h"

#include "engine/core/transform.h"
#include "game/session/finish/board_prize_watch.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/elements/endboard_view_controller.h"
#include "session_fixture.h"

namespace session_test {
namespace {

TEST(LevelEndCoins, PayByTheCrowdLeftWithAFloorAndTheBoardPrize) {
  struct Case {
    std::int32_t left, prize, coins;
  };
  // Two coins per clone left, at least 10, plus the prize. Five clones sit exactly on the floor
  // and six give 12; 40 clones with a prize of 200 give 80 + 200 = 280. The last row shows that a
  // negative count falls to the floor and a negative prize takes nothing off it.
  const Case cases[] = {{0, 0, 10},   {3, 0, 10},     {5, 0, 10},  {6, 0, 12},
                        {75, 0, 150}, {40, 200, 280}, {-4, -1, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelEnd::CoinsFor(c.left, c.prize), c.coins) << c.left << " " << c.prize;
  }
  EXPECT_EQ(LevelEnd::Caption("fell"), "You fell");
  EXPECT_EQ(LevelEnd::Caption("crowd"), "Your crowd is gone");
  EXPECT_EQ(LevelEnd::Caption("enemy"), "");
  // The second argument is the total, so the crowd's share is 450 - 300 = 150.
  EXPECT_EQ(LevelEnd::PrizeCaption(300, 450), "Board +300   Crowd +150");
  EXPECT_EQ(LevelEnd::PrizeCaption(0, 40), "");
}

// Past the finish line the piece the player stands on once its flight ends sets the prize,
// once; a win then pays it on top of the crowd's coins, into the soft currency.
TEST_F(SessionTest, TheBoardPieceThePlayerLandsOnPaysItsReward) {
  struct Case {
    float along;  // from the board's start, in piece lengths
    CharacterState state;
    bool crossed;
    std::int32_t prize;
  };
  // The piece index is the distance in whole piece lengths, and the reward grows by 100 per piece:
  // 2.5 is the third piece and pays 300. Past the fifth piece the last reward still holds, while
  // in front of the board, in flight or before the finish line there is no prize.
  const Case cases[] = {
      {2.5f, CharacterState::Running, true, 300}, {0.1f, CharacterState::Battle, true, 100},
      {4.9f, CharacterState::Running, true, 500}, {7.0f, CharacterState::Running, true, 500},
      {-1.0f, CharacterState::Running, true, 0},  {2.5f, CharacterState::Flying, true, 0},
      {2.5f, CharacterState::Running, false, 0},
  };
  Boot();
  // A single watch serves the whole table, so whatever it would remember between rows has to
  // follow from the session.
  engine::Scene::Active().CreateObject("Watch")->AddComponent<BoardPrizeWatch>();
  Step(60);
  for (const Case& c : cases) {
    SessionData* session = Session();
    ASSERT_NE(session, nullptr);
    EndboardViewController* board = session->endboard;
    ASSERT_NE(board, nullptr) << "level 1 has an end board";
    ASSERT_EQ(board->pieces.size(), 5u);
    PlayerViewController* player = session->player;
    const float length = Data().configData()->boardLength;
    // The 1.5 sideways shift shows that the distance along z is what picks the piece.
    player->transform().setPosition(board->transform().position() +
                                    engine::Vec3(1.5f, 0.0f, c.along * length));
    // A prize that is already set is kept, so without this the first row's 300 would remain for
    // the rows after it.
    session->boardPrize = 0;
    session->hasCrossedFinishLine = c.crossed;
    player->ChangeState(c.state);
    Step(1);
    EXPECT_EQ(session->boardPrize, c.prize) << c.along << " " << ToString(c.state);
  }

  // Landed on the third piece; running on over the later pieces changes nothing.
  SessionData* session = Session();
  PlayerViewController* player = session->player;
  const engine::Vec3 start = session->endboard->transform().position();
  const float length = Data().configData()->boardLength;
  session->boardPrize = 0;
  session->hasCrossedFinishLine = true;
  player->transform().setPosition(start + engine::Vec3(0.0f, 0.0f, 2.5f * length));
  player->ChangeState(CharacterState::Running);
  Step(1);
  // Now over the fifth piece, which would pay 500 if the prize were worked out again.
  player->transform().setPosition(start + engine::Vec3(0.0f, 0.0f, 4.5f * length));
  Step(1);
  ASSERT_EQ(session->boardPrize, 300);
  // Taken before the win is published, as is the clone count below, because the payout happens
  // inside that state change.
  const std::int32_t before = Data().playerData()->softCurrency();
  const auto left = static_cast<std::int32_t>(player->clones.size());
  session->isLevelCompleted = true;
  SetState(SessionState::END_ANIMATION);
  // The prize is added outside CoinsFor() so the expected sum does not depend on how that function
  // handles prizes.
  EXPECT_EQ(session->coinsEarned, LevelEnd::CoinsFor(left, 0) + 300);
  EXPECT_EQ(Data().playerData()->softCurrency(), before + session->coinsEarned);
}

TEST_F(SessionTest, EndAnimationSettlesTheReasonAndPaysAWinOnce) {
  // The save has to be in the store before Boot(), which loads it; the 30 coins are the base for
  // the sums below.
  engine::DeviceStore::SetString("save_game", R"({"level":2,"softCurrency":30})");
  Boot();
  Step(120);  // the starting crowd spawns
  PlayerViewController* player = Session()->player;
  ASSERT_NE(player, nullptr);
  const auto left = static_cast<std::int32_t>(player->clones.size());
  Session()->isLevelCompleted = true;
  SetState(SessionState::END_ANIMATION);
  // The player has neither fallen nor lost the crowd, so a win ends up with this reason, for which
  // Caption() gives an empty text.
  EXPECT_EQ(Session()->endReason, "enemy");
  EXPECT_EQ(Session()->coinsEarned, LevelEnd::CoinsFor(left, 0));
  EXPECT_EQ(Data().playerData()->softCurrency(), 30 + Session()->coinsEarned);
  SetState(SessionState::END_ANIMATION);  // a second publication pays nothing more
  EXPECT_EQ(Data().playerData()->softCurrency(), 30 + Session()->coinsEarned);
  // Reaching END is what puts the new balance into the stored save.
  SetState(SessionState::END);
  EXPECT_NE(engine::DeviceStore::GetString("save_game")
                .find("\"softCurrency\":" + std::to_string(30 + LevelEnd::CoinsFor(left, 0))),
            std::string::npos);

  // A loss on the course pays nothing; the player below the start point has fallen.
  Step(4);
  // The session is looked up again after END and the frames that follow, instead of using a
  // pointer kept from before.
  ASSERT_NE(Session(), nullptr);
  const std::int32_t coins = Data().playerData()->softCurrency();
  // One unit deeper than the fall limit. No Step() is called before the state change, so the
  // reason is settled from where the player is at that moment.
  Session()->player->transform().setPosition(Session()->startPos -
                                             engine::Vec3(0.0f, LevelEnd::kFallDepth + 1.0f, 0.0f));
  SetState(SessionState::END_ANIMATION);
  EXPECT_EQ(Session()->endReason, "fell");
  EXPECT_EQ(Session()->coinsEarned, 0);
  EXPECT_EQ(Data().playerData()->softCurrency(), coins);
}

}  // namespace
}  // namespace session_test
