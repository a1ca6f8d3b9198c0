#pragma once
#include <cstdint>
#include <optional>

#include "engine/math/math.h"
#include "game/debug/autoplay/course_facts.h"
#include "game/debug/autoplay/flight_model.h"

class CourseProbe;

// Chooses when to let go of the rope. It follows the held finger frame by frame and, for
// each frame it could let go on, flies the release out to its landing and scores it: a
// landing on solid ground away from the edges, rings passed on the way or waiting on the
// ground ahead, no enemy crowd to fight on landing, progress along the course, and after the
// finish line a landing that leads into the final fight.
class ReleasePlanner {
 public:
  static constexpr float kInvalid = -1e6f;

  struct Outcome {
    FlightEnd end = FlightEnd::Flying;
    FlightState last;             // where the look ahead stopped (the landing when it landed)
    std::uint64_t rings = 0;      // bit i: ring i of the facts is passed in the air
    std::uint64_t obstacles = 0;  // bit i: the crowd runs into obstacle i on the way
    float score = kInvalid;
    float aimX = 0.0f;  // across the course: where to be when landing
  };
  struct Plan {
    // Frames to keep holding before letting go; -1: hold until the player has landed.
    int releaseIn = -1;
    Outcome outcome;
    bool valid() const { return outcome.score > kInvalid * 0.5f; }
  };

  ReleasePlanner(const FlightModel& model, CourseProbe& probe, const CourseFacts& facts);

  // The finger is (or has just been put) down in `held`.
  Plan PlanHeld(const FlightState& held) const;
  // The finger stays up until the player lands.
  Outcome Coast(FlightState s) const;
  // The best use of a press made now, from a state with the finger up.
  Plan PlanPress(const FlightState& up) const;

 private:
  struct Marks {
    std::uint64_t rings = 0;
    std::uint64_t obstacles = 0;
  };
  Outcome Fly(FlightState s, Marks marks, int maxFrames) const;
  void Score(Outcome& o, float startZ) const;
  // What the crowd around a player at `p` touches.
  void Mark(engine::Vec3 p, Marks& marks) const;

  const FlightModel& model_;
  CourseProbe& probe_;
  const CourseFacts& facts_;
};
