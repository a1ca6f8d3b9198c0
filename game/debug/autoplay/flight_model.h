#pragma once
#include "engine/math/math.h"
#include "game/session/data/game_enums.h"

class CourseProbe;
struct ConfigData;

// The player's motion as the rope step and the movement step make it, frame by frame, for
// looking ahead. A frame is: the finger's event (Press / Release, when the bot acts), then
// Step: the rope, then the movement, then the finish line. Running is not modelled: a look
// ahead ends when the player lands.
struct FlightState {
  engine::Vec3 position{0.0f};
  engine::Vec3 velocity{0.0f};
  CharacterState state = CharacterState::Flying;
  engine::Vec3 hookPoint{0.0f};
  float hookTime = 0.0f;  // how long the rope has been growing
  bool touchDown = false;
  bool crossedFinish = false;
  float lowestClearance = 1e9f;  // least height above the ground while on the rope
};

enum class FlightEnd { Flying, Landed, Fell };

class FlightModel {
 public:
  FlightModel(const ConfigData& config, CourseProbe& probe, float finishZ, float killY, float dt);

  // What a finger touching down does (open input assumed).
  void Press(FlightState& s) const;
  void Release(FlightState& s) const;
  FlightEnd Step(FlightState& s) const;

  float dt() const { return dt_; }

 private:
  const ConfigData& config_;
  CourseProbe& probe_;
  float finishZ_;
  float killY_;
  float dt_;
};
