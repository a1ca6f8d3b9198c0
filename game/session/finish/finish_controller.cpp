/*
 * Runs three checks in a fixed order each frame: crossing the line, loss, then win. They work
 * through the shared session: the crossing clears isPlayable, and either outcome sets
 * END_ANIMATION, which shuts out the other.
 */
#include "game/session/finish/finish_controller.h"

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/game_element_view_controller.h"

FinishController::FinishController(GameData& data)
    : gameData(&data), playerLayerMask(engine::Layers::GetMask({"Player"})) {
  // Looked up once, so the session must hold its finish line before this controller is built.
  // Without a collider the crossing is never detected, while the loss and win checks still run.
  if (const SessionData* session = gameData->sessionData(); session && session->finishLine) {
    finishLineCollider = session->finishLine->GetComponentInChildren<engine::Collider>(true);
  }
}

void FinishController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session || !session->player) return;
  PlayerViewController& player = *session->player;

  // 1. The finish line.
  if (finishLineCollider && session->isPlayable) {
    // The overlap test takes half extents, so a bounds size of 8 by 2 by 1 becomes 4 by 1 by 0.5.
    const engine::Vec3 half = finishLineCollider->bounds().size() * 0.5f;
    const auto touching = engine::Physics::OverlapBox(finishLineCollider->transform().position(), half,
                                                      engine::Identity(), playerLayerMask);
    if (!touching.empty()) {
      // Also closes this block, so the crossing is handled once although the player may touch the
      // line for many frames.
      session->isPlayable = false;
      if (session->mainEnemy) session->mainEnemy->ChangeState(CharacterState::Battle);
      if (Main::Instance()) Main::Instance()->SwitchToBattleCamera();
      session->hasCrossedFinishLine = true;
      if (player.GetCharacterState() == CharacterState::Swinging) player.ChangeState(CharacterState::Flying);
    }
  }

  // 2. Loss before win: a frame that empties both crowds is lost.
  if (player.clones.empty() && session->state() != SessionState::END_ANIMATION) {
    player.ChangeState(CharacterState::Dead);
    // The result is written before setState because handlers run synchronously inside it and may
    // read the flag.
    session->isLevelCompleted = false;
    session->setState(SessionState::END_ANIMATION);
  }

  // 3. Win.
  if (session->mainEnemy && session->mainEnemy->clones.empty() && session->state() != SessionState::END_ANIMATION) {
    player.ChangeState(CharacterState::Finished);
    session->isLevelCompleted = true;
    session->setState(SessionState::END_ANIMATION);
  }
}
