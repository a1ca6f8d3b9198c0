#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

class CharacterViewController;
class SessionData;

// What the bot reads of the running level: the rings not yet fired, the obstacles, the
// enemies still holding a crowd, the finish line, the main enemy and the height below which
// the course is lost. Taken again whenever the bot plans.
struct CourseFacts {
  struct Box {
    engine::Vec3 center{0.0f};
    engine::Vec3 extents{0.0f};  // half sizes
    float front() const { return center.z - extents.z; }
    float back() const { return center.z + extents.z; }
  };
  struct Ring {
    Box box;
    std::int32_t value = 0;
  };
  struct Enemy {
    engine::Vec3 position{0.0f};
    int clones = 0;
    bool main = false;
  };

  std::vector<Ring> rings;  // unfired, in the session's order
  std::vector<Box> obstacles;
  std::vector<Enemy> enemies;
  float finishZ = 1e9f;  // where the finish box begins along the course
  bool hasMainEnemy = false;
  engine::Vec3 mainEnemy{0.0f};
  float killY = -1e9f;
  // How the player's crowd spreads around the player: across, ahead and behind.
  float crowdHalfWidth = 1.0f;
  float crowdFront = 1.0f;
  float crowdBack = 1.0f;
  int crowdCount = 0;

  static CourseFacts Survey(const SessionData& session);
};
