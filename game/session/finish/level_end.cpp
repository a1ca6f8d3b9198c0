/*
 * Works out the result of a level in two stages that share the session. NoteBoardPiece stores the
 * board prize while the level still runs; Settle later reads that prize, fixes the reason and pays
 * the coins, so a prize noted after Settle would not be paid.
 */
#include "game/session/finish/level_end.h"

#include <algorithm>

#include "game/session/data/game_data.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/elements/endboard_view_controller.h"

const char* LevelEnd::Reason(const SessionData& session) {
  // A win is decided first, so a winner below the fall depth still counts as a win. Otherwise,
  // with a start height of 3, a player below 1 has fallen.
  if (session.isLevelCompleted) return kEnemyGone;
  const PlayerViewController* player = session.player;
  if (player && player->transform().position().y < session.startPos.y - kFallDepth) return kFell;
  return kCrowdGone;
}

std::string LevelEnd::Caption(const std::string& reason) {
  if (reason == kFell) return "You fell";
  if (reason == kCrowdGone) return "Your crowd is gone";
  return "";
}

// The minimum applies to the crowd's part alone and the prize comes on top. Three clones and no
// prize pay 10, not 6; eight clones and a prize of 25 pay 16 + 25 = 41.
std::int32_t LevelEnd::CoinsFor(std::int32_t clonesLeft, std::int32_t boardPrize) {
  return std::max(kMinimumCoins, kCoinsPerClone * std::max(clonesLeft, 0)) +
         std::max(boardPrize, 0);
}

std::string LevelEnd::PrizeCaption(std::int32_t boardPrize, std::int32_t coins) {
  if (boardPrize <= 0) return "";
  return "Board +" + std::to_string(boardPrize) + "   Crowd +" +
         std::to_string(std::max(coins - boardPrize, 0));
}

void LevelEnd::NoteBoardPiece(SessionData& session) {
  const PlayerViewController* player = session.player;
  const EndboardViewController* board = session.endboard;
  // A prize above zero doubles as the mark that the piece is settled; while it is zero the lookup
  // repeats on later frames.
  if (session.boardPrize > 0 || !session.hasCrossedFinishLine || !player || !board) return;
  if (!board->gameObject().activeInHierarchy()) return;
  // Standing, not passing over it in the air: the flight past the line ends here.
  const CharacterState state = player->GetCharacterState();
  if (state != CharacterState::Running && state != CharacterState::Battle) return;
  session.boardPrize = board->RewardAt(player->transform().position());
}

void LevelEnd::Settle(GameData& gameData) {
  SessionData* session = gameData.sessionData();
  PlayerData* player = gameData.playerData();
  // Reason never returns an empty text, so a filled endReason means this session has been settled
  // and must not pay again.
  if (!session || !session->endReason.empty()) return;
  session->endReason = Reason(*session);
  session->coinsEarned = 0;
  if (!session->isLevelCompleted || !player) return;
  const auto left = session->player ? static_cast<std::int32_t>(session->player->clones.size()) : 0;
  session->coinsEarned = CoinsFor(left, session->boardPrize);
  // Goes through the property so that the new balance is published, after coinsEarned is set for
  // handlers to read.
  player->setSoftCurrency(player->softCurrency() + session->coinsEarned);
}
