/*
 * Answers ray, sphere and overlap queries by passing each one to the state of the physics world.
 * Queries go through Ready first, which brings that state up to date; casts are then packed into a
 * SphereCastCommand, a ray being a sphere of radius 0. The Check methods are overlap queries whose
 * result is only tested for being empty. Nothing is kept here between calls, as gravity and
 * colliders live in the world.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/jobs/parallel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Syncing comes before the layers are prepared, so that preparation works on moved colliders.
// Going through PhysicsWorld::Get also hooks the world into the loop if it is not hooked yet.
physics_detail::WorldState& Ready(std::uint32_t mask, bool forBatch = false) {
  auto& state = PhysicsWorld::Get().state();
  state.SyncQueries(mask);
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

// Null when nothing was hit, so a caller can ask a default-constructed hit without checking its
// collider first.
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
  // The mask goes in twice: Ready uses it to choose what to bring up to date, the command carries
  // it to the cast itself.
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
  // The state takes a plain flag for triggers, so the enum is reduced to whether they are wanted.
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
  // Gathers the full list of overlaps before testing it, so a check costs as much as the overlap
  // query.
  return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

bool Physics::CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                       QueryTriggers triggers) {
  return !OverlapBox(center, halfExtents, rotation, layerMask, triggers).empty();
}

void Physics::SphereCastBatch(const std::vector<SphereCastCommand>& commands,
                              std::vector<RaycastHit>& results, std::size_t minCommandsPerJob) {
  std::uint32_t mask = 0;
  // One preparation serves the whole batch, so it covers the union of the masks: commands with
  // masks 1 and 4 prepare for 5. An empty batch leaves the mask at 0.
  for (const SphereCastCommand& c : commands) mask |= c.layerMask;
  // Everything the casts read is brought up to date here; the workers only read.
  auto& state = Ready(mask, true);
  // Must come before results.data() is taken, because growing the vector can move its storage. It
  // also fixes the slot of each command, so jobs need not append.
  results.resize(commands.size());
  state.CastBatch(commands.data(), commands.size(), results.data(), minCommandsPerJob);
}

void Physics::SyncTransforms() {
  PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
