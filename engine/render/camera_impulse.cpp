/*
 * Carries shake events from impulse sources to listeners and turns received impulses into a camera
 * offset. GenerateImpulse fills an event and broadcasts it synchronously. ImpulseShake keeps each
 * accepted impulse with its start time, and Offset sums those still running.
 */
#include "engine/render/camera_impulse.h"

#include <algorithm>
#include <utility>

#include "engine/core/transform.h"

namespace engine {
namespace {
struct Registry {
  // Ids only count up, so one that was removed is not handed out again.
  int next = 1;
  std::vector<std::pair<int, CameraImpulses::Listener>> listeners;
};
Registry& R() {
  // Never destroyed: virtual cameras unsubscribe from static destructors at exit.
  static auto* r = new Registry();
  return *r;
}
}  // namespace

int CameraImpulses::AddListener(Listener listener) {
  const int id = R().next++;
  R().listeners.emplace_back(id, std::move(listener));
  return id;
}

void CameraImpulses::RemoveListener(int id) {
  std::erase_if(R().listeners, [id](const auto& l) { return l.first == id; });
}

void CameraImpulses::Broadcast(const CameraImpulse& impulse) {
  // Copied so a listener may unsubscribe while it is called.
  const auto listeners = R().listeners;
  for (const auto& [id, fn] : listeners) fn(impulse);
}

std::size_t CameraImpulses::listenerCount() {
  return R().listeners.size();
}

void CameraImpulseSource::GenerateImpulse() {
  GenerateImpulse(defaultVelocity);
}

void CameraImpulseSource::GenerateImpulse(Vec3 velocity) {
  CameraImpulse i;
  i.amplitude = amplitude;
  i.frequency = frequency;
  i.duration = duration;
  i.origin = transform().position();
  i.velocity = velocity;
  CameraImpulses::Broadcast(i);
}

void ImpulseShake::Add(const CameraImpulse& impulse, float now) {
  // Offset divides by the duration, so zero must not get in.
  if (impulse.duration <= 0.0f || impulse.amplitude == 0.0f) return;
  impulses_.push_back({impulse, now, nextSeed_});
  // A different seed samples another part of the noise, so overlapping impulses do not wobble in
  // step.
  nextSeed_ += 17.31f;
}

Vec3 ImpulseShake::Offset(float now, Vec3 right, Vec3 up) {
  // Expired impulses go first, which keeps u below 1 in the loop.
  std::erase_if(impulses_, [now](const Active& a) { return now - a.start >= a.impulse.duration; });
  Vec3 sum(0.0f);
  for (const Active& a : impulses_) {
    const float age = std::max(0.0f, now - a.start);
    const float u = age / a.impulse.duration;
    // Halfway through, u is 0.5 and the envelope 0.25, so amplitude 0.5 with a unit velocity
    // leaves a strength of 0.125.
    const float envelope = (1.0f - u) * (1.0f - u);
    const float t = age * a.impulse.frequency;
    // Perlin noise sits near 0.5 at lattice points, so the shake starts from rest.
    const float nx = (PerlinNoise(t + 0.37f, a.seed) - 0.5f) * 2.0f;
    const float ny = (PerlinNoise(a.seed + 5.1f, t + 0.71f) - 0.5f) * 2.0f;
    const float strength = a.impulse.amplitude * glm::length(a.impulse.velocity) * envelope;
    // Lead along the impulse direction projected on the view plane.
    Vec3 lead = a.impulse.velocity -
                glm::dot(a.impulse.velocity, glm::cross(right, up)) * glm::cross(right, up);
    lead = SafeNormalize(lead);
    // A velocity straight along the view axis, or a zero one, has no part in the view plane, so up
    // leads instead.
    if (SqrMagnitude(lead) == 0.0f) lead = up;
    const Vec3 side = SafeNormalize(glm::cross(glm::cross(right, up), lead));
    sum += (lead * nx + side * ny * 0.5f) * strength;
  }
  return sum;
}

}  // namespace engine
