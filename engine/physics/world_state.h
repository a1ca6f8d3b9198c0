#pragma once
// Inside of the physics world. Two halves share the collider slots:
// - the query side: every enabled collider's world shape in one bounding volume hierarchy per
//   layer, refreshed from the transforms before each query; queries read it only, so batches
//   run it on worker threads;
// - the simulation side: a Bullet world holding the rigid bodies, the colliders attached to
//   them and, for each step, only the plain colliders near a body. A crowd of thousands of
//   moving plain colliders thus never touches Bullet's broadphase, whose per-move pair
//   search would cost milliseconds per frame.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/physics/collider_tree.h"
#include "engine/physics/mesh_data.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_shape.h"
#include "engine/physics/shape_geometry.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class RigidBody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

struct ColliderPose {
  Mat4 matrix{1.0f};
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  glm::mat3 axes{1.0f};
  Vec3 scale{1.0f};  // lossy: lengths of the matrix axes
  Vec3 Point(Vec3 local) const { return Vec3(matrix * Vec4(local, 1.0f)); }
};
ColliderPose MakePose(const Transform& transform);

struct BodyRecord;

struct Slot {
  Collider* collider = nullptr;  // null: the slot is free
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  std::uint32_t watch = kNoSlot;
  std::int64_t id = 0;  // the collider's instance id: creation order
  int layer = 0;
  bool trigger = false;
  bool shapeDirty = true;
  PrimitiveShape primitive;  // the collider's settings as of its last full refresh
  WorldShape shape;
  Vec3 scale{1.0f};
  Vec3 objectPosition{0.0f};       // of the pose the shape was built from
  std::uint32_t shapeVersion = 0;  // size or kind changed
  std::uint32_t poseVersion = 0;   // anything of the world shape changed

  // Simulation side.
  BodyRecord* body = nullptr;      // the rigid body whose compound carries this collider
  BodyRecord* attached = nullptr;  // rigid body on the same object, for colliders it does not carry
  std::unique_ptr<btCollisionObject> bt;
  std::unique_ptr<btCollisionShape> btShape;
  std::shared_ptr<const MeshData> mesh;
  std::uint32_t btPoseVersion = 0xFFFFFFFFu;
  std::uint32_t btShapeVersion = 0xFFFFFFFFu;
  bool inBullet = false;
  std::uint64_t neededStep = 0;
};

struct BodyRecord {
  RigidBody* rb = nullptr;
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<std::uint32_t> members;  // carried slots in compound child order (kNoSlot: gone)
  std::vector<std::uint32_t> memberVersions;
  bool compound = false;
  bool inWorld = false;
  Mat4 knownMatrix{0.0f};  // the transform as the world last read or wrote it
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1, 0, 0, 0};
  Vec3 stepVelocity{0.0f};  // velocity before the last step, for contact reports
};

class WorldState {
 public:
  WorldState();
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // Registration, from the components (main thread).
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(RigidBody& rb);
  void RemoveBody(RigidBody& rb);
  // Pushes mass, damping, gravity, constraints and the kinematic flag to Bullet now.
  void ApplyBodySettings(RigidBody& rb);
  btRigidBody* BulletBody(const RigidBody& rb) const;
  WorldShape ShapeOf(const Collider& collider) const;

  // Query side. Moved colliders of the layers in `mask` are brought up to date; plain ones
  // (no body, a sphere, capsule or box whose settings did not change) of other layers wait
  // for the first query on theirs. Anything else is refreshed at once.
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  void SyncQueries(std::uint32_t mask = kAllLayers);
  void PrepareLayers(std::uint32_t mask, bool forBatch = false);
  // Read-only once synced and prepared: safe on several threads at once.
  bool CastOne(const SphereCastCommand& cmd, RaycastHit& hit) const;
  // CastOne for each command on the worker threads, at least `minPerJob` a job, once synced
  // and prepared; results[i] answers commands[i]. Main thread (it keeps scratch storage).
  void CastBatch(const SphereCastCommand* commands, std::size_t count, RaycastHit* results,
                 std::size_t minPerJob);
  void CastAll(const SphereCastCommand& cmd, std::vector<RaycastHit>& hits) const;
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                       bool triggers) const;
  std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                    std::uint32_t mask, bool triggers) const;
  // Whether the layer's colliders are searched through a grid (as of the last query on it).
  bool SearchedOnGrid(int layer) const {
    return layer >= 0 && layer < 32 && trees_[layer].onGrid();
  }

  // Simulation side.
  void Step(float dt);
  void ResetSimulation();
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  std::size_t colliderCount() const { return colliderCount_; }
  std::size_t bodyCount() const { return bodies_.size(); }
  std::size_t simulatedObjectCount() const;

 private:
  struct PairState {
    std::uint32_t slotA = kNoSlot;
    std::uint32_t slotB = kNoSlot;
    bool trigger = false;
  };
  using PairKey = std::pair<std::int64_t, std::int64_t>;
  // One contact point of a step, tagged with its pair; `order` keeps Bullet's order within it.
  struct PointReport {
    PairKey key;
    std::uint32_t order = 0;
    PairState pair;
    ContactPoint point;  // normal points from B toward A
    Vec3 impulseOnA{0.0f};
  };
  using TouchingPair = std::pair<PairKey, PairState>;

  // The transforms of registered colliders, each with a change flag that Transform raises.
  struct Watch {
    Transform* transform = nullptr;
    // The slot when there is exactly one (most objects), read without the list's own storage.
    std::uint32_t single = kNoSlot;
    std::vector<std::uint32_t> slots;
  };
  static constexpr std::size_t kFlagPage = 4096;
  // Moved colliders past this many are refreshed on the worker threads.
  static constexpr std::size_t kParallelSync = 512;

  template <class Fn>
  void ForEachLayer(std::uint32_t mask, Fn&& fn) const;
  std::uint8_t& Flag(std::uint32_t watch) {
    return flagPages_[watch / kFlagPage][watch % kFlagPage];
  }
  std::uint32_t AcquireWatch(Transform& transform, std::uint32_t slot);
  void ReleaseWatch(std::uint32_t watch, std::uint32_t slot);
  void RefreshSlot(std::uint32_t index, int layer);
  // The flagged watches' plain colliders refreshed on the worker threads (SyncQueries).
  void RefreshInParallel();
  // A moved watch found by SyncQueries: waits in its layer's list when it may, else goes to
  // flagged_.
  void NoteMoved(std::uint32_t watch, std::uint8_t flag, std::uint32_t mask);
  // Whether the watch's colliders may wait for a query on their layer, as of now.
  void UpdateDeferral(std::uint32_t watch);
  static constexpr std::size_t kAhead = 8;  // watches the parallel refresh prefetches ahead
  // Whether a collider of a watch that may wait on `layer` (deferLayer_) is filed there, so
  // that its refresh touches only its own slot and its box in that tree.
  bool IsPlain(std::uint32_t index, int layer) const;
  // RefreshSlot for such a collider, safe beside others on other threads.
  void RefreshPlainSlot(std::uint32_t index);
  void RebindObject(GameObject* object);
  void RebuildBodyShape(BodyRecord& rec, const std::vector<std::uint32_t>& carried);
  void AddBodyToWorld(BodyRecord& rec);
  void RemoveBodyFromWorld(BodyRecord& rec);
  void UpdateMassProperties(BodyRecord& rec);
  void EnsureSlotInBullet(std::uint32_t index);
  void RemoveSlotFromBullet(std::uint32_t index);
  std::unique_ptr<btCollisionShape> MakeStandaloneShape(const Slot& slot) const;
  btTransform StandaloneTransform(const Slot& slot) const;
  void PrepareBodies(float dt);
  void GatherNearbyColliders(float dt);
  void WriteBackBodies();
  // Fills points_ sorted by pair, then sends enter/exit events against touching_.
  void CollectContacts();
  void DeliverContacts();
  bool IsTouching(const PairKey& key) const;
  std::uint32_t SlotOf(const btCollisionObject* object, int childIndex) const;
  RigidBody* RigidbodyOf(const Slot& slot) const;
  Vec3 VelocityOf(const Slot& slot) const;
  void ForgetPairs(std::int64_t colliderId);
  // CastBatch's casts in castOrder_ on the worker threads.
  void RunBatch(const SphereCastCommand* commands, RaycastHit* results,
                std::size_t minPerJob) const;
  void CreateBulletWorld();
  void DestroyBulletWorld();

  // Query side.
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Watch> watches_;
  std::vector<std::uint32_t> freeWatches_;
  std::unordered_map<Transform*, std::uint32_t> watchOf_;
  std::vector<std::uint32_t> flagged_;  // SyncQueries' moved watches (kNoSlot: refreshed)
  // Moved watches of plain colliders waiting for a query on their layer. An entry counts while
  // queued_ of its watch holds that layer + 1 (0: not waiting), so stale entries are skipped.
  std::array<std::vector<std::uint32_t>, 32> pending_;
  std::uint32_t pendingLayers_ = 0;
  std::vector<std::uint8_t> queued_;     // by watch
  std::vector<std::int8_t> deferLayer_;  // by watch: the layer its colliders may wait on, or -1
  // Pages never move, so transforms may keep pointers into them.
  std::vector<std::unique_ptr<std::uint8_t[]>> flagPages_;
  std::array<ColliderTree, 32> trees_;
  std::uint32_t usedLayers_ = 0;
  std::size_t colliderCount_ = 0;
  std::unordered_map<GameObject*, std::vector<std::uint32_t>> slotsByObject_;

  // Simulation side.
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::unordered_map<GameObject*, BodyRecord*> bodyByObject_;
  std::vector<std::uint32_t> nearbySlots_;  // plain colliders currently in Bullet
  std::uint64_t stepCount_ = 0;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  float lastDt_ = 1.0f / 60.0f;
  // Pairs in contact after the last step, sorted by key. The step's buffers keep their
  // storage from step to step, so a steady scene allocates nothing here.
  std::vector<TouchingPair> touching_;
  std::vector<TouchingPair> touchingNext_;
  std::vector<PointReport> points_;

  // CastBatch's order of the commands, near ones together, and its counting sort's cells.
  std::vector<std::uint32_t> castOrder_;
  std::vector<std::uint32_t> castCell_;
  std::vector<std::uint32_t> castStart_;
  std::uint32_t castOrderAge_ = 0;  // batches since castOrder_ was made
};

template <class Fn>
void WorldState::ForEachLayer(std::uint32_t mask, Fn&& fn) const {
  while (mask != 0) {
    const int layer = __builtin_ctz(mask);
    mask &= mask - 1;
    fn(layer);
  }
}

}  // namespace engine::physics_detail
