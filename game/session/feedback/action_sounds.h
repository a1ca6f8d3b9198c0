#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/session/data/game_enums.h"

namespace engine {
class Button;
}
class SessionData;

// Plays an effect for every action of play by watching the session from outside: a tap on
// any button, the rope shot, anchored and released, rings collected (the chime rises with
// the ring's value and a quick run of rings), clones lost, the battle, the outcome and a new
// best. Nothing in the controllers calls it, so the session's order of work is untouched.
class ActionSounds : public engine::Component {
 public:
  // Editor-set levels (linear) of the groups of sounds.
  float uiVolume = 0.8f;
  float ropeVolume = 0.7f;
  float ringVolume = 0.9f;
  float lossVolume = 0.6f;
  float jingleVolume = 1.0f;
  // Clone losses are gathered and sounded at most this often, louder for more at once.
  float lossInterval = 0.07f;
  // Rings collected within this many seconds of each other count as a streak.
  float streakWindow = 1.5f;

  static constexpr const char* kBestCrowdKey = "bestCrowd";

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  const char* typeName() const override { return "ActionSounds"; }

  // The pitch of a ring's chime: rises with the streak, a whole step each, from 1.
  static float RingPitch(int streak);
  // Which of the four chimes a ring of this value gets.
  static int RingFigure(std::int32_t value, int streak);
  // The level of a burst of `lost` clone losses sounded as one pop.
  static float LossLevel(int lost);

 private:
  void OnAnyClick(engine::Button& button);
  void Play(std::string_view clip, float volume, float pitch = 1.0f);
  void Watch(SessionData& session);
  void Forget(const SessionData* session);

  const SessionData* session_ = nullptr;
  SessionState lastState_ = SessionState::START;
  CharacterState lastPlayerState_ = CharacterState::Idle;
  bool lastTouch_ = false;
  bool lastCrossed_ = false;
  std::vector<int> lastCrowds_;
  std::vector<bool> ringsTaken_;
  int pendingLosses_ = 0;
  float lastLossTime_ = -1e9f;
  float lastRingTime_ = -1e9f;
  int streak_ = 0;
};
