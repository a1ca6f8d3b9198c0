#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/math/random.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

enum class ParticleShape { Point, Sphere, Cone, Box };
enum class ParticleSpace { World, Local };
enum class ParticleRenderMode { Billboard, Mesh };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// CPU-simulated particles, stepped in Update on game time and drawn instanced: soft round
// billboards, or a mesh per particle. Values given as Vec2 are (min, max) ranges that each
// new particle draws from.
class ParticleSystem : public Component {
 public:
  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
  };
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
    Vec4 color;
  };

  ParticleSystem() = default;
  ~ParticleSystem() override;

  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  Vec2 startLifetime{5.0f, 5.0f};
  Vec2 startSpeed{5.0f, 5.0f};
  Vec2 startSize{1.0f, 1.0f};
  Vec4 startColor{1.0f};
  Vec4 startColorAlt{1.0f};  // with randomColor, each particle picks between the two
  bool randomColor = false;
  float gravityModifier = 0.0f;
  float drag = 0.0f;  // per second
  float rateOverTime = 10.0f;
  // Whether a playing system spawns (rate and bursts); off, it keeps playing its particles out.
  bool emissionEnabled = true;
  std::vector<Burst> bursts;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;
  float coneAngle = 25.0f;  // degrees from the object's forward axis
  Vec3 boxSize{1.0f};
  ParticleSpace simulationSpace = ParticleSpace::Local;
  float endSizeMultiplier = 1.0f;  // size at death relative to the start size
  bool fadeOut = true;             // alpha goes to 0 over the lifetime
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  std::string meshName = "Box";
  std::shared_ptr<Material> material;  // mesh mode; default material when empty
  std::uint32_t randomSeed = 0;        // 0: one from creation order (repeatable runs)

  // A handle on the emission switch of one system, kept by effects that toggle it.
  struct EmissionModule {
    ParticleSystem* system = nullptr;
    bool enabled() const { return system && system->emissionEnabled; }
    void setEnabled(bool on) const {
      if (system) system->emissionEnabled = on;
    }
  };
  EmissionModule emission() { return EmissionModule{this}; }

  // Starts (or resumes) emission, on this system and, by default, its child systems.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless asked to clear.
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Spawns particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Playing or still holding particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the simulation by dt (Update does this with the frame time).
  void Simulate(float dt);

  // World position of particle i, whatever the simulation space.
  Vec3 WorldPosition(const Particle& p) const;

  static const std::vector<ParticleSystem*>& live() { return LiveList<ParticleSystem>::items(); }

  const char* typeName() const override { return "ParticleSystem"; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class LiveList<ParticleSystem>;
  void SpawnOne();
  std::vector<ParticleSystem*> Family(bool withChildren);
  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  int liveSlot_ = -1;
};

}  // namespace engine
