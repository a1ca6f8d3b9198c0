/*
 * Turns the hub's start, pause and game-over events into state changes, and raises the hub's menu
 * and reload events in return. The first manager to wake becomes the instance; a later one
 * destroys its object and never subscribes. Scores are not kept here, only passed on to listeners.
 */
#include "game/menus/legacy/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "game/menus/legacy/vl_player_events.h"

namespace {

engine::Routine WaitOneFrame() {
  co_await engine::NextFrame{};
}

}  // namespace

void GameManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    engine::GameObject::Destroy(&gameObject());
  }
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::OnEnable() {
  if (instance != this) return;  // a second manager, on its way out
  VLPlayerEvents::OnGameStart.Add(engine::Action(this, &GameManager::StartGame));
  VLPlayerEvents::OnGamePause.Add(engine::Callback<void(bool)>(this, &GameManager::PauseGame));
  VLPlayerEvents::OnGameOver.Add(engine::Action(this, &GameManager::StopGame));
  // Clearing the state first gets Menu past the equality test in SetGameState, so ShowMenu is
  // raised on every enable.
  _gameState = GameState::None;
  SetGameState(GameState::Menu);
}

void GameManager::OnDisable() {
  VLPlayerEvents::OnGameStart.Remove(engine::Action(this, &GameManager::StartGame));
  VLPlayerEvents::OnGamePause.Remove(engine::Callback<void(bool)>(this, &GameManager::PauseGame));
  VLPlayerEvents::OnGameOver.Remove(engine::Action(this, &GameManager::StopGame));
}

void GameManager::Start() {
  if (instance != this) return;
  // OnEnable may have left the state at Menu already; the reset makes ShowMenu go out again.
  _gameState = GameState::None;
  SetGameState(GameState::Menu);
}

void GameManager::SetGameState(GameState newGameState) {
  if (newGameState == _gameState) return;
  if (newGameState == GameState::Play) {
    StartRoutine(WaitOneFrame());
    ++playRoutinesStarted_;
  } else if (newGameState == GameState::Menu) {
    VLPlayerEvents::ShowMenu.Invoke(true);
  }
  // Stored after the event, so a ShowMenu listener still reads the previous state.
  _gameState = newGameState;
}

void GameManager::StartGame() {
  SetGameState(GameState::Play);
}

// Only the time scale changes; the game state stays what it was.
void GameManager::PauseGame(bool shouldPause) {
  engine::Time::setTimeScale(shouldPause ? 0.0f : 1.0f);
}

void GameManager::StopGame() {
  SetGameState(GameState::GameOver);
  // Entering GameOver raises nothing by itself, so the menu is requested here, before the reload.
  VLPlayerEvents::ShowMenu.Invoke(true);
  VLPlayerEvents::ReloadGame.Invoke();
}

void GameManager::IncrementScore(std::int32_t value) {
  if (!OnScoreIncremented.empty()) OnScoreIncremented.Invoke(value);
}

void GameManager::AddScore() {
  IncrementScore(1);
}

void GameManager::SaveScore(std::int32_t value) {
  if (!LastScoreUpdate.empty()) LastScoreUpdate.Invoke(value);
}
