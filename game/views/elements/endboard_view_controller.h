#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "game/views/game_element_view_controller.h"

namespace engine {
class Material;
}
class EndboardPieceViewController;

// A board of `Count` pieces laid one after the other along +z from the board, labelled
// "+100", "+200", ... and coloured from startColor toward endColor.
//
// The piece a character reached is the one under its position along the board:
//   int i = board->PieceIndexAt(player->transform().position());   // -1: not on the board
//   std::int32_t coins = board->RewardAt(player->transform().position());  // 0, 100, 200...
class EndboardViewController : public GameElementViewController {
 public:
  static constexpr const char* kPieceKey = "EndboardPiece";

  std::shared_ptr<engine::Material> material;  // editor-set; not read
  std::int32_t Count = 0;                      // editor-set
  engine::Vec4 startColor{1.0f};               // editor-set
  engine::Vec4 endColor{1.0f};                 // editor-set
  // The pieces Show built, first (+100) to last.
  std::vector<EndboardPieceViewController*> pieces;

  void Show() override;
  void Reset() override;

  // The piece whose stretch along the board holds `worldPosition`: 0 for the first, the last
  // one past the board's far end, -1 before the board or when it has no pieces.
  int PieceIndexAt(engine::Vec3 worldPosition) const;
  // The reward of that piece (PieceReward), 0 when there is none.
  std::int32_t RewardAt(engine::Vec3 worldPosition) const;
  // The number on piece `index`: 100 for the first, then 100 more per piece.
  static std::int32_t PieceReward(int index) { return index * 100 + 100; }

  const char* typeName() const override { return "EndboardViewController"; }

 private:
  void BuildPieces();
  float pieceLength = 0.0f;  // along z, of the last build
};
