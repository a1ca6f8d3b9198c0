#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// One shake event: the camera moves by up to `amplitude` world units in a smooth random
// pattern of `frequency` wobbles per second, fading to rest over `duration` seconds.
struct CameraImpulse {
  float amplitude = 0.5f;
  float frequency = 8.0f;
  float duration = 0.4f;
  Vec3 origin{0.0f};
  Vec3 velocity{0.0f, -1.0f, 0.0f};  // its length scales the amplitude; its direction leads
};

// Where impulse sources send their events; virtual cameras listen.
class CameraImpulses {
 public:
  using Listener = std::function<void(const CameraImpulse&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static void Broadcast(const CameraImpulse& impulse);
  static std::size_t listenerCount();
};

// Editor-set shake settings; content fires it (e.g. on a heavy hit).
class CameraImpulseSource : public Component {
 public:
  float amplitude = 0.5f;
  float frequency = 8.0f;
  float duration = 0.4f;
  Vec3 defaultVelocity{0.0f, -1.0f, 0.0f};

  // Fires one impulse with the source's own settings.
  void GenerateImpulse();
  // With a velocity whose length scales the shake and whose direction it follows.
  void GenerateImpulse(Vec3 velocity);
  // With a force that scales the default velocity.
  void GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }

  const char* typeName() const override { return "CameraImpulseSource"; }
};

// A decaying shake made of the impulses a camera has received, evaluated on game time.
class ImpulseShake {
 public:
  void Add(const CameraImpulse& impulse, float now);
  // World-space offset at `now`, in the plane spanned by right and up.
  Vec3 Offset(float now, Vec3 right, Vec3 up);
  bool active() const { return !impulses_.empty(); }
  void Clear() { impulses_.clear(); }

 private:
  struct Active {
    CameraImpulse impulse;
    float start;
    float seed;
  };
  std::vector<Active> impulses_;
  float nextSeed_ = 0.0f;
};

}  // namespace engine
