#pragma once
#include <cstdint>
#include <string>

class GameData;
class SessionData;

// Why a level ended and what a won level pays: read by the end card and the trace.
class LevelEnd {
 public:
  LevelEnd() = delete;

  // Reasons, as the trace writes them.
  static constexpr const char* kEnemyGone = "enemy";  // won: the main enemy's crowd is gone
  static constexpr const char* kCrowdGone = "crowd";  // lost: the player's crowd is gone
  static constexpr const char* kFell = "fell";        // lost: the player fell off the course

  // How far below the start point the player must be to count as fallen.
  static constexpr float kFallDepth = 2.0f;
  // Coins per clone that finished the fight.
  static constexpr std::int32_t kCoinsPerClone = 2;
  // The least a win pays, however thin the crowd.
  static constexpr std::int32_t kMinimumCoins = 10;

  static const char* Reason(const SessionData& session);
  // The caption of a reason on the end card ("" for a win).
  static std::string Caption(const std::string& reason);
  // Coins for a win with `clonesLeft` clones and the end board's prize.
  static std::int32_t CoinsFor(std::int32_t clonesLeft, std::int32_t boardPrize);
  // The win card's line under the coins: what the board and the crowd paid ("" when the
  // board paid nothing).
  static std::string PrizeCaption(std::int32_t boardPrize, std::int32_t coins);
  // Called every frame: once the player is past the finish line and stands on the end
  // board, the piece it landed on sets the session's board prize, once. A player that lands
  // short of the board earns the first piece it runs onto; one past the far end the last.
  static void NoteBoardPiece(SessionData& session);
  // On entering END_ANIMATION: records the reason and, for a win, the coins in the session
  // and adds them to the player's soft currency. Once per session.
  static void Settle(GameData& gameData);
};
