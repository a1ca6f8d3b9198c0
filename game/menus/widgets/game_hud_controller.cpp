/*
 * Connects the in-play panels to the VLPlayerEvents hub. While the component is enabled, hub
 * events switch the heads-up panel, reveal the high-score notice and trigger the star animation.
 * In the other direction, an application pause or a press of the pause button switches the pause
 * panel and sends OnGamePause with the new state, even when no panel is assigned.
 */
#include "game/menus/widgets/game_hud_controller.h"

#include "engine/anim/animator.h"
#include "game/menus/legacy/game_manager.h"
#include "game/menus/legacy/vl_player_events.h"

namespace {
using FlagHandler = engine::Callback<void(bool)>;
using IntHandler = engine::Callback<void(std::int32_t)>;
}  // namespace

void GameHUDController::OnEnable() {
  VLPlayerEvents::ShowMenu.Add(FlagHandler(this, &GameHUDController::HideGameHUD));
  VLPlayerEvents::OnNewHighScore.Add(engine::Action(this, &GameHUDController::ShowHighSCore));
  VLPlayerEvents::OnStarCollected.Add(IntHandler(this, &GameHUDController::PlayStar));
}

// Each Remove names the same object and method pair as its Add in OnEnable, so the two lists have
// to be changed together.
void GameHUDController::OnDisable() {
  VLPlayerEvents::ShowMenu.Remove(FlagHandler(this, &GameHUDController::HideGameHUD));
  VLPlayerEvents::OnNewHighScore.Remove(engine::Action(this, &GameHUDController::ShowHighSCore));
  VLPlayerEvents::OnStarCollected.Remove(IntHandler(this, &GameHUDController::PlayStar));
}

// The flag describes the menu, not this panel, hence the negation: true turns the heads-up panel
// off and false brings it back.
void GameHUDController::HideGameHUD(bool showMenu) {
  if (gameHUDPanel) gameHUDPanel->SetActive(!showMenu);
}

void GameHUDController::ShowPause(bool isPaused) {
  if (pausePanel) pausePanel->SetActive(isPaused);
}

void GameHUDController::OnApplicationPause(bool paused) {
  // Without a game manager in the scene there is no play to pause.
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->getGameState() != GameState::Play) return;
  if (pausePanel) pausePanel->SetActive(paused);
  VLPlayerEvents::OnGamePause.Invoke(paused);
}

void GameHUDController::OnPauseButtonClicked() {
  // The panel's own visibility serves as the pause state, and no separate flag is kept.
  if (pausePanel && pausePanel->activeInHierarchy()) {
    pausePanel->SetActive(false);
    VLPlayerEvents::OnGamePause.Invoke(false);
  } else {
    if (pausePanel) pausePanel->SetActive(true);
    VLPlayerEvents::OnGamePause.Invoke(true);
  }
}

void GameHUDController::ShowHighSCore() {
  if (newHighScore) newHighScore->SetActive(true);
}

void GameHUDController::PlayStar(std::int32_t) {
  if (starAnimator) starAnimator->SetTrigger("newStar");
}
