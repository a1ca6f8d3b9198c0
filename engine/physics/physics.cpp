#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/jobs/parallel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

physics_detail::WorldState& Ready(std::uint32_t mask, bool forBatch = false) {
  auto& state = PhysicsWorld::Get().state();
  state.SyncQueries();
  state.PrepareLayers(mask, forBatch);
  return state;
}

SphereCastCommand Command(Vec3 origin, float radius, Vec3 direction, float distance,
                          std::uint32_t mask, QueryTriggers triggers) {
  SphereCastCommand c;
  c.origin = origin;
  c.radius = radius;
  c.direction = direction;
  c.distance = distance;
  c.layerMask = mask;
  c.triggers = triggers;
  return c;
}

}  // namespace

RigidBody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

Vec3 Physics::gravity() {
  return PhysicsWorld::Get().gravity();
}
void Physics::setGravity(Vec3 gravity) {
  PhysicsWorld::Get().setGravity(gravity);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggers triggers) {
  return Ready(layerMask).CastOne(
      Command(origin, 0.0f, direction, maxDistance, layerMask, triggers), hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  Ready(layerMask).CastAll(Command(origin, 0.0f, direction, maxDistance, layerMask, triggers),
                           hits);
  return hits;
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         std::uint32_t layerMask, RaycastHit& hit, QueryTriggers triggers) {
  return Ready(layerMask).CastOne(
      Command(origin, radius, direction, maxDistance, layerMask, triggers), hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance, std::uint32_t layerMask,
                                               QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  Ready(layerMask).CastAll(Command(origin, radius, direction, maxDistance, layerMask, triggers),
                           hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
  return Ready(layerMask).OverlapSphere(center, radius, layerMask,
                                        triggers == QueryTriggers::Collide);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                           std::uint32_t layerMask, QueryTriggers triggers) {
  return Ready(layerMask).OverlapBox(center, halfExtents, rotation, layerMask,
                                     triggers == QueryTriggers::Collide);
}

bool Physics::CheckSphere(Vec3 center, float radius, std::uint32_t layerMask,
                          QueryTriggers triggers) {
  return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

bool Physics::CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                       QueryTriggers triggers) {
  return !OverlapBox(center, halfExtents, rotation, layerMask, triggers).empty();
}

namespace {

// Spreads the low 16 bits of v so that a zero bit follows each one.
std::uint32_t Spread16(std::uint32_t v) {
  v &= 0xFFFFu;
  v = (v | (v << 8)) & 0x00FF00FFu;
  v = (v | (v << 4)) & 0x0F0F0F0Fu;
  v = (v | (v << 2)) & 0x33333333u;
  v = (v | (v << 1)) & 0x55555555u;
  return v;
}

// The casts' order along a Morton curve of their origins over x and z: neighbouring casts
// search the same branches of the trees, which then stay in cache across a whole job. A
// stable radix sort, so the order depends on the commands alone. Main thread only.
const std::uint32_t* CastOrder(const std::vector<SphereCastCommand>& commands) {
  static std::vector<std::uint64_t> keys, spare;
  static std::vector<std::uint32_t> order;
  const std::size_t n = commands.size();
  constexpr float kInf = Physics::kInfinity;
  float minX = kInf, minZ = kInf, maxX = -kInf, maxZ = -kInf;
  for (const SphereCastCommand& c : commands) {
    if (!(std::abs(c.origin.x) < 1e30f) || !(std::abs(c.origin.z) < 1e30f)) continue;
    minX = std::min(minX, c.origin.x);
    maxX = std::max(maxX, c.origin.x);
    minZ = std::min(minZ, c.origin.z);
    maxZ = std::max(maxZ, c.origin.z);
  }
  const float extent = std::max(maxX - minX, maxZ - minZ);
  const float scale = extent > 0.0f ? 65535.0f / extent : 0.0f;
  auto cell = [scale](float v, float lo) {
    const float q = (v - lo) * scale;
    return q >= 0.0f && q <= 65535.0f ? static_cast<std::uint32_t>(q) : 0u;
  };
  keys.resize(n);
  spare.resize(n);
  order.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const SphereCastCommand& c = commands[i];
    const std::uint32_t code =
        Spread16(cell(c.origin.x, minX)) | (Spread16(cell(c.origin.z, minZ)) << 1);
    keys[i] = (static_cast<std::uint64_t>(code) << 32) | i;
  }
  std::uint64_t* from = keys.data();
  std::uint64_t* to = spare.data();
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t counts[257] = {};
    for (std::size_t i = 0; i < n; ++i) ++counts[((from[i] >> shift) & 0xFFu) + 1];
    for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
    for (std::size_t i = 0; i < n; ++i) to[counts[(from[i] >> shift) & 0xFFu]++] = from[i];
    std::swap(from, to);
  }
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(from[i]);
  return order.data();
}

// Below this many casts the order is left as it comes.
constexpr std::size_t kOrderedBatch = 1024;

}  // namespace

void Physics::SphereCastBatch(const std::vector<SphereCastCommand>& commands,
                              std::vector<RaycastHit>& results, std::size_t minCommandsPerJob) {
  std::uint32_t mask = 0;
  for (const SphereCastCommand& c : commands) mask |= c.layerMask;
  // Everything the casts read is brought up to date here; the workers only read.
  const auto& state = Ready(mask, true);
  results.resize(commands.size());
  // One pointer captured: std::function keeps the body in place instead of on the heap.
  struct Batch {
    const physics_detail::WorldState* state;
    const SphereCastCommand* commands;
    RaycastHit* results;
    const std::uint32_t* order;  // null: as they come
  } batch{&state, commands.data(), results.data(),
          commands.size() >= kOrderedBatch ? CastOrder(commands) : nullptr};
  Jobs::ParallelForRange(commands.size(), std::max<std::size_t>(1, minCommandsPerJob),
                         [b = &batch](std::size_t begin, std::size_t end) {
                           for (std::size_t k = begin; k < end; ++k) {
                             const std::size_t i = b->order ? b->order[k] : k;
                             b->state->CastOne(b->commands[i], b->results[i]);
                           }
                         });
}

void Physics::SyncTransforms() {
  PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
