#pragma once
// The crowd's steering written out plainly: one clone after another, every other clone of
// the crowd scanned for separation. The fast path must agree with it bit for bit.
#include <limits>
#include <vector>

#include "engine/math/math.h"
#include "game/session/crowd/steering_math.h"

namespace literal {

using engine::Quat;
using engine::Vec3;

struct Leader {
  float deltaTime;
  Vec3 controllerPosition;
  Quat controllerRotation;
  Vec3 displacement;
  float neighborDist = 1.5f;
  float speed = 12.0f;
  float groundY;
  bool groundForce;  // Idle, Running or Battle
  bool battle;
  float groundUnderside = -std::numeric_limits<float>::infinity();  // below it a clone sinks
};

struct Crowd {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<Vec3> velocities;
};

// One frame of steering for every clone; returns the new positions and rotations.
inline void Step(Crowd& c, const Leader& L) {
  const std::size_t n = c.positions.size();
  Vec3 sum(0.0f);
  for (std::size_t i = 0; i < n; ++i) sum = sum + c.positions[i];
  const std::vector<Vec3> snapshot = c.positions;
  const std::vector<Quat> rotSnapshot = c.rotations;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 p = snapshot[i];
    Vec3 v = c.velocities[i];
    const float z =
        engine::PerlinNoise(static_cast<float>(i) * 0.01f + L.deltaTime, static_cast<float>(i));
    const float s = L.speed * (z + 0.5f);
    Vec3 sep(0.0f);
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      if (crowd_math::Length(snapshot[j] - p) <= L.neighborDist)
        sep = sep + crowd_math::UnitOrZero(p - snapshot[j]);
    }
    sep = crowd_math::UnitOrZero(sep);
    const Vec3 fsep = crowd_math::Limit(sep * s - v, 32.0f);
    const Vec3 fseek =
        crowd_math::Limit(crowd_math::UnitOrZero(L.controllerPosition - p) * s - v, 32.0f);
    Vec3 fground(0.0f);
    if (L.groundForce) {
      const float gy = p.y < L.groundUnderside ? p.y - 1.0f : L.groundY;
      fground = crowd_math::Limit(Vec3(-v.x, s * (gy - p.y) - v.y, -v.z), 32.0f);
    }
    v = v + (fsep * 2.0f + fseek + fground * 10.0f) * L.deltaTime;
    c.velocities[i] = v;
    Vec3 np = p + L.displacement + v * L.deltaTime;
    if (L.groundUnderside > -std::numeric_limits<float>::infinity() && p.y >= L.groundY &&
        np.y < L.groundY)
      np.y = L.groundY;
    c.positions[i] = np;
    if (L.battle) {
      const Vec3 centre = sum / static_cast<float>(n);
      const Vec3 look = centre - np;
      c.rotations[i] = crowd_math::Length(look) > 1e-6f
                           ? engine::LookRotation(look, engine::axis::kUp)
                           : rotSnapshot[i];
    } else {
      c.rotations[i] = crowd_math::Slerp(rotSnapshot[i], L.controllerRotation, 0.6f);
    }
  }
}

}  // namespace literal
