#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/layers.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Vec3 point{0.0f};   // on the hit collider's surface
  Vec3 normal{0.0f};  // surface normal there, facing the query
  float distance = 0.0f;
  Collider* collider = nullptr;  // null: nothing was hit
  GameObject* gameObject = nullptr;

  RigidBody* rigidbody() const;
  Transform* transform() const;
};

struct SphereCastCommand {
  Vec3 origin{0.0f};
  float radius = 0.0f;
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float distance = 0.0f;
  std::uint32_t layerMask = Layers::kAll;
  QueryTriggers triggers = QueryTriggers::Ignore;
};

// Queries against the physics world, all by layer mask (Layers::GetMask). Trigger colliders
// are left out unless asked for. Every query first brings moved colliders up to date. Call
// from the main thread; SphereCastBatch spreads its casts over the worker threads itself.
//
// Rays ignore convex colliders that contain their origin. A sphere cast reports the first
// collider the sphere touches while it moves; colliders the sphere already touches at its
// origin are hit at distance 0 (normal against the direction), the one nearest the origin
// first. A cast of length 0 tests nothing. Remaining ties go to the older collider, so
// results depend neither on threads nor on how the query structures were built.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec3 gravity();
  static void setGravity(Vec3 gravity);

  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      std::uint32_t layerMask = Layers::kAll,
                      QueryTriggers triggers = QueryTriggers::Ignore);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                            float maxDistance = kInfinity,
                                            std::uint32_t layerMask = Layers::kAll,
                                            QueryTriggers triggers = QueryTriggers::Ignore);

  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         std::uint32_t layerMask, RaycastHit& hit,
                         QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance,
                                               std::uint32_t layerMask = Layers::kAll,
                                               QueryTriggers triggers = QueryTriggers::Ignore);

  // Colliders overlapping the shape, in creation order.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                              std::uint32_t layerMask = Layers::kAll,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents,
                                           Quat rotation = Quat(1, 0, 0, 0),
                                           std::uint32_t layerMask = Layers::kAll,
                                           QueryTriggers triggers = QueryTriggers::Ignore);
  static bool CheckSphere(Vec3 center, float radius, std::uint32_t layerMask = Layers::kAll,
                          QueryTriggers triggers = QueryTriggers::Ignore);
  static bool CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                       std::uint32_t layerMask = Layers::kAll,
                       QueryTriggers triggers = QueryTriggers::Ignore);

  // One cast per command on the worker threads, at least `minCommandsPerJob` per job;
  // results[i] answers commands[i] (collider null for no hit) exactly as SphereCast would.
  static void SphereCastBatch(const std::vector<SphereCastCommand>& commands,
                              std::vector<RaycastHit>& results, std::size_t minCommandsPerJob = 32);

  // Brings moved colliders into the query structures now (queries do this themselves).
  static void SyncTransforms();
};

// Registers the collider and rigid body types with the component registry.
void RegisterPhysicsComponents();

}  // namespace engine
