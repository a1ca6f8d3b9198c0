#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "game/debug/autoplay/bot_finger.h"
#include "game/debug/autoplay/course_probe.h"
#include "game/debug/autoplay/release_planner.h"

class GameData;
class SessionData;
class PlayerViewController;
struct CourseFacts;

// Plays the game the way a person would, through the same finger and the same buttons: taps
// "StartButton" on the main menu, presses before a gap, an obstacle in its lane or an enemy
// it would have to fight, lets go of the rope when the flight that follows lands well (on
// ground, through rings, away from enemies, into the final fight after the finish line),
// steers toward rings and around obstacles while the finger is down, presses again in the
// air when a flight would fall short, and taps "NextButton" (or "RetryButton") at the end of each level.
// It looks ahead with the game's own motion numbers and uses no randomness, so a run is
// the same every time.
class AutoplayBot : public engine::Component {
 public:
  // The bot on an object of its own that survives scene changes.
  static AutoplayBot* Launch();

  struct Journal {
    int startTaps = 0;
    int continueTaps = 0;
    int presses = 0;
    int releases = 0;
  };
  const Journal& journal() const { return journal_; }

  // After every Update, so it sees the frame's step; its finger acts on the next frame.
  void LateUpdate() override;
  const char* typeName() const override { return "AutoplayBot"; }

 private:
  struct Context;

  void TapWhenReady(const char* buttonName, int& counter);
  void Play(GameData& data, SessionData& session);
  void WhileRunning(Context& c);
  void WhileHeld(Context& c);
  void WhileAirborne(Context& c);
  // Drags toward `targetX` as far as one frame's drag can go.
  void Steer(Context& c, float targetX);
  void Press(Context& c);
  void Release();

  CourseProbe probe_;
  BotFinger finger_;
  Journal journal_;
  bool inSession_ = false;
  int tapCooldown_ = 0;
  int replanIn_ = 0;
  int airCheckIn_ = 0;
  ReleasePlanner::Plan plan_;
};
