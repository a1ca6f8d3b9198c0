#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/session/data/game_enums.h"
#include "game/session/data/session_refs.h"

// The live state of one play session; every session makes a new one. Fields are plain. The
// scene references are non-owning (the objects belong to the object pool) and null when
// absent. The two properties publish on every assignment, also of the current value:
//   setState      -> STATE_CHANGED {"state": SessionState}
//   setFeverMeter -> FEVER_UPDATED {"fever": float}
class SessionData {
 public:
  SessionData() = default;

  std::int32_t score = 0;
  bool isPlayable = false;  // from PLAY until the finish line is crossed
  bool isLevelCompleted = false;
  bool isSessionOver = false;
  bool isLevelFailed = false;
  bool isFeverModeOn = false;
  bool isPaused = false;
  bool reversedMode = false;
  bool hasCrossedFinishLine = false;
  engine::Vec3 hookPoint{0.0f};
  // The rope's end this frame while one is out (growing or anchored), for its hook.
  engine::Vec3 ropeTip{0.0f};
  bool ropeOut = false;
  engine::Vec3 playerSwingDisplacementLastFrame{0.0f};
  engine::Vec3 playerInputDisplacementLastFrame{0.0f};
  float timeScale = 1.0f;
  // Screen pixels; -5000 means no touch seen yet.
  engine::Vec2 inputStartPos{-5000.0f, -5000.0f};
  engine::Vec2 inputLastPos{-5000.0f, -5000.0f};
  engine::Vec3 clonesAvgPosition{0.0f};
  bool updatesClonesArray = false;
  bool touchDown = false;

  SessionState state() const { return State; }
  void setState(SessionState value);
  float feverMeter() const { return FeverMeter; }
  void setFeverMeter(float value);

  float powerModeTimer = 0.0f;
  PlayerViewController* player = nullptr;
  LevelViewController* level = nullptr;
  CharacterViewController* mainEnemy = nullptr;  // fought after the finish line
  LevelData* levelData = nullptr;
  GameElementViewController* finishLine = nullptr;
  std::vector<engine::GameObject*> highlightableObjects;
  std::vector<engine::GameObject*> highlightedObjects;
  std::vector<MultiplierViewController*> multipliers;
  std::vector<CharacterViewController*> characters;  // the player first, then enemies
  CharacterViewController* battleEnemy = nullptr;
  float levelLength = 0.0f;
  float feverTimer = 0.0f;
  engine::Vec3 startPos{0.0f};
  engine::Vec3 finishPos{0.0f};
  EndboardViewController* endboard = nullptr;
  float botWinProbability = 0.1f;
  engine::LineRenderer* aimLineRenderer = nullptr;
  bool shouldRenderAim = false;
  float endDecel = 0.0f;
  // Set once on entering END_ANIMATION: "enemy", "crowd" or "fell", and the coins a win
  // paid (already in the player's soft currency).
  std::string endReason;
  std::int32_t coinsEarned = 0;
  // The end board piece's prize where the level has one and it was reached.
  std::int32_t boardPrize = 0;

 private:
  SessionState State = SessionState::START;
  float FeverMeter = 0.0f;
};
