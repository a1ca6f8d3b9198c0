#pragma once
#include <deque>
#include <limits>

#include "engine/core/component.h"
#include "engine/destruction/convex_mesh.h"
#include "engine/destruction/mesh_slicer.h"
#include "engine/destruction/slice_event.h"

namespace engine {

// A rigid body that planes can cut in two. It needs a RigidBody and a MeshRenderer on its
// object; its solid is the renderer's (convex) mesh at the object's scale unless SetShape gave
// one. Queued planes are cut in the next Update: the object is replaced by two root objects,
// one per half, each rendered with the original's material, with a rigid body whose mass is
// the original's share by volume, the original's velocity, a push of `sliceForce` along the
// plane normal away from the other half, and a DestructibleBody of its own (ready again after
// `cooldown`). A plane that misses the solid or would leave a half under `minVolume` leaves
// the body whole.
// Each half collides as its own convex solid (a ConvexCollider).
class DestructibleBody : public Component {
 public:
  float minVolume = 0.001f;
  float cooldown = 0.25f;       // seconds after a cut before the halves can be cut
  float sliceForce = 0.0f;      // impulse on each half, 0: none
  bool affectInactive = false;  // also cut bodies that are kinematic or asleep
  SliceEvent onSliced;

  // Ready to be cut: not within the cool-down of the cut that made it, and large enough for
  // two halves.
  bool CanSlice() const;
  // A cut by the world-space plane through `point` facing along `normal`.
  void QueueSlice(Vec3 point, Vec3 normal);
  const std::deque<SlicePlane>& pendingPlanes() const { return pending_; }
  void setSliceForce(float force) { sliceForce = force; }
  void setAffectInactive(bool affect) { affectInactive = affect; }

  // The solid in the object's frame with its scale applied.
  const ConvexMesh& shape() const { return shape_; }
  void SetShape(ConvexMesh shape);
  // Game time of the cut that made this body; minus infinity for an uncut one.
  float madeAt() const { return madeAt_; }

  void Awake() override;
  void Update() override;
  const char* typeName() const override { return "DestructibleBody"; }

 private:
  void CutPending();
  GameObject* MakeHalf(ConvexMesh mesh, Vec3 push, float mass, const char* suffix) const;
  ConvexMesh shape_;
  bool hasShape_ = false;
  float madeAt_ = -std::numeric_limits<float>::infinity();
  std::deque<SlicePlane> pending_;
};

// Registers DestructibleBody (minVolume, cooldown, sliceForce, affectInactive).
void RegisterDestructionComponents();

}  // namespace engine
