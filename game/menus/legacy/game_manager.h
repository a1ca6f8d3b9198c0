#pragma once
#include <cstdint>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "game/menus/legacy/legacy_enums.h"
#include "game/menus/legacy/vl_event.h"

// The older frame's scene-level game state: None -> Menu -> Play -> GameOver, driven by the
// hub's start, pause and game-over events. One instance at a time.
class GameManager : public engine::Component {
 public:
  using ScoreValueHandler = engine::Callback<void(std::int32_t)>;
  // Class-wide; they start empty.
  static inline VLEvent<std::int32_t> OnScoreIncremented{VLEvent<std::int32_t>::Empty()};
  static inline VLEvent<std::int32_t> LastScoreUpdate{VLEvent<std::int32_t>::Empty()};

  static GameManager* Instance() { return instance; }

  void SetGameState(GameState newGameState);
  GameState getGameState() const { return _gameState; }
  void StartGame();
  void PauseGame(bool shouldPause);
  void StopGame();
  void IncrementScore(std::int32_t value);
  void AddScore();
  void SaveScore(std::int32_t value);

  // How many frame routines entering Play has started (a hook with no effect).
  int playRoutinesStarted() const { return playRoutinesStarted_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline GameManager* instance = nullptr;
  GameState _gameState = GameState::None;
  float _timeSinceLastGift = 0.0f;
  int playRoutinesStarted_ = 0;
};
