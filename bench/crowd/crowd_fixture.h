#pragma once
// A player crowd as the game holds it: clones parented to one pool root, each with a hand
// below it, flocking after a leader that runs forward and weaves from side to side.
//
// Left alone, a flock keeps drawing together for tens of seconds (a thousand clones settle
// at about 15 neighbours within 1.5, larger crowds go denser still), so timed frames would
// see a different crowd the longer a benchmark runs. The fixture therefore starts the
// crowd at a given density, steps it for a second, saves that state, and puts it back every
// kFramesPerRestore frames (outside the timing): every timed frame sees about the same crowd.
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "game/session/crowd/flock_pass.h"
#include "game/session/crowd/neighbor_grid.h"

namespace crowd_bench {

using engine::Quat;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRunSpeed = 12.0f;
constexpr int kFramesPerRestore = 30;
// Clones per square unit: as a fresh crowd spreads out (about 3 neighbours within 1.5), and
// as a crowd of a thousand ends up after half a minute of running (about 15).
constexpr float kSpread = 0.5f;
constexpr float kPacked = 2.2f;
// A crowd standing behind the menu: the leader idles, the clones press in on it until
// separation holds them, at a few hundred neighbours each.
constexpr float kIdle = 45.0f;

// The benchmark's crowd shapes, by argument: 0 spread, 1 packed, 2 idle behind the menu.
inline float ShapeDensity(std::int64_t shape) {
  return shape == 2 ? kIdle : (shape == 1 ? kPacked : kSpread);
}

struct CrowdFixture {
  std::vector<engine::Transform*> transforms;
  std::vector<Vec3> velocities;
  FlockingJob settings;
  Vec3 leader{0.0f};
  int frame = 0;

  // An idle crowd's leader stands still at the origin.
  CrowdFixture(int n, float density, int settleFrames = 60, bool idle = false) : idle_(idle) {
    engine::Runtime::Get().Reset();
    engine::Random rng(3);
    auto& scene = engine::Runtime::Get().scene();
    engine::GameObject* pool = scene.CreateObject("Pool");
    const float radius = std::sqrt(static_cast<float>(n) / (engine::kPi * density));
    transforms.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float a = rng.Range(0.0f, 6.2831853f), r = radius * std::sqrt(rng.Value());
      auto* g = scene.CreateObject("clone", &pool->transform());
      scene.CreateObject("RightHand", &g->transform());
      g->transform().SetPositionAndRotation(Vec3(r * std::cos(a), 0.0f, r * std::sin(a)),
                                            engine::FromEuler({0, rng.Range(-40.0f, 40.0f), 0}));
      transforms.push_back(&g->transform());
      velocities.push_back(Vec3(0, 0, 0));
    }
    settings.deltaTime = kDt;
    settings.groundY = 0.0f;
    settings.characterState = idle ? CharacterState::Idle : CharacterState::Running;
    FlockPass pass;
    for (int f = 0; f < settleFrames; ++f) Frame(pass);
    Save();
  }

  // The leader's data for the next frame: it runs at 12 units per second and weaves. The
  // frame time wavers as a windowed game's does, so nothing keyed on it carries over.
  void AdvanceLeader() {
    ++frame;
    settings.deltaTime = kDt * (1.0f + 0.02f * std::sin(static_cast<float>(frame)));
    if (idle_) {
      settings.playerDisplacementLastFrame = Vec3(0.0f);
      return;
    }
    const float yaw = 25.0f * std::sin(static_cast<float>(frame) * 0.05f);
    const Vec3 step = engine::FromEuler({0, yaw, 0}) * Vec3(0, 0, kRunSpeed * settings.deltaTime);
    leader += step;
    settings.controllerPosition = leader;
    settings.controllerRotation = engine::FromEuler({0, yaw, 0});
    settings.playerDisplacementLastFrame = step;
  }

  void Frame(FlockPass& pass) {
    AdvanceLeader();
    pass.Snapshot(transforms);
    pass.Steer(settings, velocities, transforms);
  }

  bool RestoreDue() const { return frame - savedFrame_ >= kFramesPerRestore; }

  // Back to the saved state, world matrices refreshed as the step leaves them.
  void Restore() {
    for (std::size_t i = 0; i < transforms.size(); ++i) {
      transforms[i]->setLocalPosition(savedPositions_[i]);
      transforms[i]->setLocalRotation(savedRotations_[i]);
      (void)transforms[i]->localToWorldMatrix();
    }
    velocities = savedVelocities_;
    leader = savedLeader_;
    frame = savedFrame_;
  }

  // Mean neighbours within 1.5 per clone, over the current positions.
  double MeanNeighbours() const {
    std::vector<Vec3> p;
    for (const engine::Transform* t : transforms) p.push_back(t->position());
    NeighborGrid grid;
    grid.Build(p.data(), p.size(), 1.5f);
    std::size_t total = 0;
    for (std::size_t k = 0; k < p.size(); ++k)
      grid.ForEachNeighborOfMember(k, [&](std::uint32_t) { ++total; });
    return static_cast<double>(total) / static_cast<double>(p.size());
  }

 private:
  void Save() {
    savedPositions_.clear();
    savedRotations_.clear();
    for (const engine::Transform* t : transforms) {
      savedPositions_.push_back(t->localPosition());
      savedRotations_.push_back(t->localRotation());
    }
    savedVelocities_ = velocities;
    savedLeader_ = leader;
    savedFrame_ = frame;
  }

  bool idle_ = false;
  std::vector<Vec3> savedPositions_;
  std::vector<Quat> savedRotations_;
  std::vector<Vec3> savedVelocities_;
  Vec3 savedLeader_{0.0f};
  int savedFrame_ = 0;
};

}  // namespace crowd_bench
