/*
 * Adds score increments to a running total and measures it against the best score that Start reads
 * from the device store. Passing that best raises OnNewHighScore and plays a sound; PlayerDeath
 * publishes the final score and stores it if it is better.
 */
#include "game/menus/widgets/score_view_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/leaderboard.h"
#include "engine/storage/device_store.h"
#include "engine/ui/text.h"
#include "game/menus/legacy/game_manager.h"
#include "game/menus/legacy/vl_player_events.h"
#include "game/menus/widgets/saturating.h"
#include "game/services/audio/sound_manager_script.h"

namespace {
using ScoreHandler = engine::Callback<void(std::int32_t)>;
}

void ScoreViewScript::OnEnable() {
  GameManager::OnScoreIncremented.Add(ScoreHandler(this, &ScoreViewScript::UpdateScore));
  VLPlayerEvents::PlayerDeath.Add(engine::Action(this, &ScoreViewScript::SaveScore));
}

void ScoreViewScript::OnDisable() {
  GameManager::OnScoreIncremented.Remove(ScoreHandler(this, &ScoreViewScript::UpdateScore));
  VLPlayerEvents::PlayerDeath.Remove(engine::Action(this, &ScoreViewScript::SaveScore));
}

void ScoreViewScript::Start() {
  _score = gameObject().GetComponent<engine::Text>();
  _scoreValue = 0;
  if (_score) _score->SetText("0");
  _newHighScoreMusicPlayed = false;
  _lastBestScore = engine::DeviceStore::GetInt(kBestScoreKey, 0);
}

void ScoreViewScript::UpdateScore(std::int32_t value) {
  _scoreValue = SaturatingAdd(_scoreValue, value);
  if (_score) _score->SetText(std::to_string(_scoreValue));
  // Strictly greater: with a stored best of 50, reaching 50 is silent and 51 is announced. A best
  // of 0 is also what an absent key gives, so a first run stays quiet.
  if (_lastBestScore < _scoreValue && _lastBestScore != 0 && !_newHighScoreMusicPlayed) {
    // Set before the event goes out, so a handler that leads back into UpdateScore can't announce
    // twice.
    _newHighScoreMusicPlayed = true;
    VLPlayerEvents::OnNewHighScore.Invoke();
    SoundManagerScript::playEffect(SFXName::NewHighScore);
  }
}

void ScoreViewScript::SaveScore() {
  // The score is published whether or not it is a record. On a first run the best is 0, so any
  // positive score is stored.
  VLPlayerEvents::OnGameOverScore.Invoke(_scoreValue);
  if (_lastBestScore < _scoreValue) engine::DeviceStore::SetInt(kBestScoreKey, _scoreValue);
}

void ScoreViewScript::reportScore(std::int64_t score, const std::string& leaderboardID) {
  engine::Log::Info("Reporting score " + std::to_string(score) + " on leaderboard " +
                    leaderboardID);
  // The callback captures nothing, so it doesn't depend on this component still existing when the
  // answer comes.
  engine::platform::Leaderboard::ReportScore(leaderboardID, score, [](bool success) {
    engine::Log::Info(success ? "Reported score successfully" : "Failed to report score");
  });
}
