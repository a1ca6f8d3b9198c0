#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

// The run's score, with the stored best: a new best is announced once per component life
// (never on a first-ever run) and stored when the player dies.
class ScoreViewScript : public engine::Component {
 public:
  static constexpr const char* kBestScoreKey = "bestScore";

  void UpdateScore(std::int32_t value);
  void SaveScore();
  // Reports a score to the device's leaderboard and logs the answer.
  void reportScore(std::int64_t score, const std::string& leaderboardID);

  std::int32_t scoreValue() const { return _scoreValue; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Text* _score = nullptr;
  std::int32_t _scoreValue = 0;
  bool _newHighScoreMusicPlayed = false;
  std::int32_t _lastBestScore = 0;
};
