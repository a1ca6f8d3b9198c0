/*
 * Simulates particles on the CPU: Play starts emission, Update steps by the frame time, and
 * Simulate ages and moves particles before spawning new ones. SpawnOne makes them all, whether for
 * the rate, a burst or Emit. A one-shot stops emitting first and counts as playing until its last
 * particle has died. Stop ends both at once, yet Simulate goes on moving the particles that are
 * left.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
std::uint32_t gNextSeed = 1;
const Vec3 kGravity(0.0f, -9.81f, 0.0f);
}  // namespace

ParticleSystem::~ParticleSystem() {
  LiveList<ParticleSystem>::Remove(liveSlot_);
}

void ParticleSystem::Awake() {
  if (!seeded_) {
    // Systems without a seed of their own take successive counter values, so they do not all spawn
    // the same pattern; the product wraps in 32 bits.
    random_.Seed(randomSeed ? randomSeed : gNextSeed++ * 2654435761u);
    seeded_ = true;
  }
}

void ParticleSystem::OnEnable() {
  LiveList<ParticleSystem>::Add(this, liveSlot_);
  if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnDisable() {
  LiveList<ParticleSystem>::Remove(liveSlot_);
  playing_ = false;
  emitting_ = false;
  particles_.clear();
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject().GetComponentsInChildren<ParticleSystem>(false);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) {
    // Play can come before Awake; seeded_ then keeps the later Awake from restarting the random
    // sequence.
    if (!s->seeded_) s->Awake();
    // A system already playing keeps its clock and does not repeat its opening bursts.
    if (!s->playing_) {
      s->time_ = 0.0f;
      s->emitAccumulator_ = 0.0f;
      // Bursts at time 0 fire as play starts.
      for (const Burst& b : s->bursts) {
        if (b.time <= 0.0f) {
          for (int i = 0; i < b.count; ++i) s->SpawnOne();
        }
      }
    }
    s->playing_ = true;
    s->emitting_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* s : Family(withChildren)) {
    s->playing_ = false;
    s->emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) Awake();
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move first, so particles spawned this step start fresh.
  Vec3 gravity = kGravity * gravityModifier;
  // Gravity pulls down in the world even when particles live in the object's space.
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0.0f) {
    gravity = transform().InverseTransformDirection(gravity);
  }
  // Exponential decay slows equally however the time is split: drag 2 over 0.5 s leaves about 0.37
  // of the speed, in one step or two.
  const float dragFactor = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so that one is aged in this step too.
      // Order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * dragFactor;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!isEmitting()) {
    // A finished one-shot is over once its last particle has died.
    if (playing_ && particles_.empty()) playing_ = false;
    return;
  }

  const float before = time_;
  time_ += dt;
  const float cycle = std::max(duration, 1e-3f);
  emitAccumulator_ += emissionEnabled ? rateOverTime * dt : 0.0f;
  // The fraction carries over: at 10 per second and steps of 0.25 s, 2.5 spawns 2 and keeps 0.5,
  // then the next step reaches 3.0 and spawns 3.
  const int fromRate = static_cast<int>(emitAccumulator_);
  emitAccumulator_ -= static_cast<float>(fromRate);
  for (int i = 0; i < fromRate; ++i) SpawnOne();
  for (const Burst& b : bursts) {
    // The interval is open at its start and closed at its end, so a burst on a step boundary fires
    // once. Bursts at time 0 come from Play or the wrap below.
    if (emissionEnabled && b.time > before && b.time <= std::min(time_, cycle)) {
      for (int i = 0; i < b.count; ++i) SpawnOne();
    }
  }
  if (time_ >= cycle) {
    if (looping) {
      // With duration 5, a step from 4.9 to 5.1 wraps to 0.1 and fires the new cycle's bursts up
      // to 0.1; the next step looks only after 0.1.
      time_ = std::fmod(time_, cycle);
      for (const Burst& b : bursts) {
        if (emissionEnabled && b.time <= time_) {
          for (int i = 0; i < b.count; ++i) SpawnOne();
        }
      }
    } else {
      // A finished one-shot stops emitting; it stays alive until its particles are gone.
      emitting_ = false;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vec3 offset(0.0f);
  Vec3 dir(0.0f, 0.0f, 1.0f);
  auto unitSphere = [this] {
    for (;;) {
      const Vec3 v(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                   random_.Range(-1.0f, 1.0f));
      const float l2 = SqrMagnitude(v);
      // Points outside the ball are redrawn, as the cube's corners would otherwise be favoured;
      // vectors near zero have no usable direction.
      if (l2 > 1e-6f && l2 <= 1.0f) return v;
    }
  };
  switch (shape) {
    case ParticleShape::Point:
      dir = glm::normalize(unitSphere());
      break;
    case ParticleShape::Sphere: {
      const Vec3 v = unitSphere();
      offset = v * shapeRadius;
      dir = glm::normalize(v);
      break;
    }
    case ParticleShape::Cone: {
      const float a = random_.Range(0.0f, 2.0f * kPi);
      // The square root spreads points evenly over the disc. r also sets the tilt: with a cone
      // angle of 45 degrees, a draw of 0.25 gives r = 0.5 and a lean of about 26.6 degrees, while
      // the rim leans by the full angle.
      const float r = std::sqrt(random_.Value());
      const float spread = std::tan(Clamp(coneAngle, 0.0f, 89.0f) * kDeg2Rad);
      offset = Vec3(std::cos(a) * r * shapeRadius, std::sin(a) * r * shapeRadius, 0.0f);
      dir = glm::normalize(Vec3(std::cos(a) * r * spread, std::sin(a) * r * spread, 1.0f));
      break;
    }
    case ParticleShape::Box:
      offset =
          Vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) *
          boxSize;
      dir = Vec3(0.0f, 0.0f, 1.0f);
      break;
  }
  Particle p;
  p.age = 0.0f;
  p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
  p.size = random_.Range(startSize.x, startSize.y);
  p.color = randomColor && random_.Value() < 0.5f ? startColorAlt : startColor;
  const float speed = random_.Range(startSpeed.x, startSpeed.y);
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(offset);
    // Only the rotation is applied, so the object's scale affects the spawn point but not the
    // speed.
    p.velocity = t.rotation() * dir * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position
                                                 : transform().TransformPoint(p.position);
}

}  // namespace engine
