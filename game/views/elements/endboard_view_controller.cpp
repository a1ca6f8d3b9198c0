/*
 * Builds a row of reward pieces on Show and turns a world position into the piece under it and its
 * reward. BuildPieces takes the sizes from the game's configuration and stores the piece length,
 * which PieceIndexAt divides by, so building and lookup share one spacing. Reset resets the child
 * pieces before the board itself.
 */
#include "game/views/elements/endboard_view_controller.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/level/object_utils.h"
#include "game/session/main.h"
#include "game/views/elements/endboard_piece_view_controller.h"

void EndboardViewController::Show() {
  GameElementViewController::Show();
  alive = true;
  BuildPieces();
}

void EndboardViewController::BuildPieces() {
  pieces.clear();
  if (Count <= 0) return;
  Main* main = Main::Instance();
  const ConfigData defaults;
  // Default sizes serve when there is no Main or no configuration.
  const ConfigData& config =
      main && main->GetGameData().configData() ? *main->GetGameData().configData() : defaults;
  const float L = config.boardLength;
  const float W = config.boardWidth;
  const float H = config.boardHeight;
  pieceLength = L;
  for (int i = 0; i < Count; ++i) {
    const float y = -0.5f * H;
    // Centres sit half a length in: with L = 2 the pieces lie at z 1, 3, 5 and cover 0..2, 2..4
    // and 4..6.
    const float z = 0.5f * L + L * static_cast<float>(i);
    engine::GameObject* go = ObjectUtils::CreateObject(engine::Vec3(0.0f, y, z), kPieceKey);
    auto* piece = go ? go->GetComponent<EndboardPieceViewController>() : nullptr;
    if (!piece) continue;  // the factory has logged what is missing
    go->transform().SetParent(&transform(), true);
    go->transform().setLocalScale(engine::Vec3(W, H, L));
    const std::string text = "+" + std::to_string(PieceReward(i));
    // Stays below 1, so the last piece stops short of endColor: with 4 pieces t is 0, 0.25, 0.5,
    // 0.75.
    const float t = static_cast<float>(i) / static_cast<float>(Count);
    // The position given at creation came before the parenting; here it is set again, relative to
    // the board.
    piece->Initialize(glm::mix(startColor, endColor, t), text, engine::Vec3(0.0f, y, z));
    pieces.push_back(piece);
  }
}

void EndboardViewController::Reset() {
  for (EndboardPieceViewController* piece :
       gameObject().GetComponentsInChildren<EndboardPieceViewController>(false)) {
    piece->Reset();
  }
  pieces.clear();
  GameElementViewController::Reset();
  alive = false;
}

int EndboardViewController::PieceIndexAt(engine::Vec3 worldPosition) const {
  if (pieces.empty() || !(pieceLength > 0.0f)) return -1;
  const float along = transform().InverseTransformPoint(worldPosition).z;  // pieces lie at local z
  if (along < 0.0f) return -1;
  // With length 2, z = 5 gives piece 2; on a board of three, z = 9 gives 4 and is cut to 2.
  const int index = static_cast<int>(std::floor(along / pieceLength));
  return std::min(index, static_cast<int>(pieces.size()) - 1);
}

std::int32_t EndboardViewController::RewardAt(engine::Vec3 worldPosition) const {
  const int index = PieceIndexAt(worldPosition);
  return index < 0 ? 0 : PieceReward(index);
}
