#pragma once
#include <cstdint>

#include "engine/math/math.h"
#include "game/menus/legacy/vl_event.h"
#include "game/services/audio/sfx_name.h"

// The older frame's class-wide event hub. Every list starts with one do-nothing handler;
// handlers are added when their component is enabled and removed when it is disabled.
struct VLPlayerEvents {
  static inline VLEvent<engine::Vec2> OnSwipe;
  static inline VLEvent<float> OnLevelProgress;
  static inline VLEvent<bool> ShowMenu;
  static inline VLEvent<> ReloadGame;
  static inline VLEvent<> PlayerDeath;
  static inline VLEvent<> OnPlayerMoveStart;
  static inline VLEvent<engine::Vec2> OnPlayerMove;
  static inline VLEvent<> OnPlayerMoveEnd;
  static inline VLEvent<> OnGameStart;
  static inline VLEvent<bool> OnGamePause;
  static inline VLEvent<> OnGameOver;
  static inline VLEvent<std::int32_t> OnGameOverScore;
  static inline VLEvent<std::int32_t> OnStarCollected;
  static inline VLEvent<> OnNewHighScore;
  static inline VLEvent<bool> OnMusicPause;
  static inline VLEvent<SFXName> PlayEffect;
  static inline VLEvent<> PrepareThrow;
  static inline VLEvent<engine::Vec3, float> UpdateThrowAim;
  static inline VLEvent<> ThrowBall;

  // Every list back to its do-nothing handler (tests, which share one process).
  static void ClearAll() {
    OnSwipe.Clear();
    OnLevelProgress.Clear();
    ShowMenu.Clear();
    ReloadGame.Clear();
    PlayerDeath.Clear();
    OnPlayerMoveStart.Clear();
    OnPlayerMove.Clear();
    OnPlayerMoveEnd.Clear();
    OnGameStart.Clear();
    OnGamePause.Clear();
    OnGameOver.Clear();
    OnGameOverScore.Clear();
    OnStarCollected.Clear();
    OnNewHighScore.Clear();
    OnMusicPause.Clear();
    PlayEffect.Clear();
    PrepareThrow.Clear();
    UpdateThrowAim.Clear();
    ThrowBall.Clear();
  }
};
