#include <cmath>
#include <cstring>

#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"

namespace engine::physics_detail {
namespace {

// Plain colliders this close to a body's bounds join the step: beyond Bullet's contact
// distance, so a pair never loses its contact points by being left out.
constexpr float kNearbyMargin = 0.25f;

// Bullet damps by (1 - d)^dt per step; this gives a per-step factor of 1 - drag * dt.
float BulletDamping(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  const float keep = 1.0f - drag * dt;
  if (keep <= 0.0f) return 1.0f;
  return 1.0f - std::pow(keep, 1.0f / dt);
}

}  // namespace

void WorldState::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  lastDt_ = dt;
  ++stepCount_;
  // Only the gathering of colliders near bodies reads the query side here.
  SyncQueries(bodies_.empty() ? 0u : kAllLayers);
  PrepareBodies(dt);
  GatherNearbyColliders(dt);
  world_->stepSimulation(dt, 0, dt);
  WriteBackBodies();
  CollectContacts();
  DeliverContacts();
}

void WorldState::PrepareBodies(float dt) {
  for (auto& up : bodies_) {
    BodyRecord& rec = *up;
    const RigidBody& rb = *rec.rb;
    btRigidBody* b = rec.body.get();
    AddBodyToWorld(rec);
    const bool pending = rec.hasMovePosition || rec.hasMoveRotation;
    if (rec.hasMovePosition) rec.transform->setPosition(rec.movePosition);
    if (rec.hasMoveRotation) rec.transform->setRotation(rec.moveRotation);
    rec.hasMovePosition = rec.hasMoveRotation = false;
    const Mat4& m = rec.transform->localToWorldMatrix();
    if (pending || std::memcmp(&m, &rec.knownMatrix, sizeof(Mat4)) != 0) {
      // Kinematic bodies keep their last pose as the interpolation pose, from which Bullet
      // derives the velocity they push others with; dynamic bodies are teleported.
      const btTransform t(ToBt(rec.transform->rotation()), ToBt(Vec3(m[3])));
      b->setWorldTransform(t);
      if (!rb.isKinematic_) {
        b->setInterpolationWorldTransform(t);
        b->activate(true);
      }
      rec.knownMatrix = m;
    }
    b->setDamping(BulletDamping(rb.drag_, dt), BulletDamping(rb.angularDrag_, dt));
    rec.stepVelocity = FromBt(b->getLinearVelocity());
  }
}

void WorldState::GatherNearbyColliders(float dt) {
  if (bodies_.empty() && nearbySlots_.empty()) return;
  PrepareLayers(usedLayers_);
  auto gather = [&](Aabb box, float reach, const GameObject* self) {
    box.min -= Vec3(reach);
    box.max += Vec3(reach);
    ForEachLayer(usedLayers_, [&](int layer) {
      trees_[layer].QueryBox(box, true, [&](std::uint32_t i) {
        Slot& s = slots_[i];
        if (s.body || s.attached || s.object == self) return;
        s.neededStep = stepCount_;
        EnsureSlotInBullet(i);
      });
    });
  };
  for (auto& up : bodies_) {
    BodyRecord& rec = *up;
    btRigidBody* b = rec.body.get();
    const float reach = kNearbyMargin + 2.0f * dt * b->getLinearVelocity().length();
    btVector3 lo, hi;
    b->getCollisionShape()->getAabb(b->getWorldTransform(), lo, hi);
    Aabb box;
    box.min = FromBt(lo);
    box.max = FromBt(hi);
    gather(box, reach, rec.object);
    // Colliders the body does not carry (triggers, meshes) are always simulated with it.
    if (auto it = slotsByObject_.find(rec.object); it != slotsByObject_.end()) {
      for (std::uint32_t i : it->second) {
        if (slots_[i].attached != &rec) continue;
        EnsureSlotInBullet(i);
        gather(slots_[i].shape.bounds, reach, rec.object);
      }
    }
  }
  std::vector<std::uint32_t> stale;
  for (std::uint32_t i : nearbySlots_) {
    if (slots_[i].neededStep != stepCount_) stale.push_back(i);
  }
  for (std::uint32_t i : stale) RemoveSlotFromBullet(i);
}

void WorldState::WriteBackBodies() {
  for (auto& up : bodies_) {
    BodyRecord& rec = *up;
    if (rec.rb->isKinematic_ || !rec.body->isActive()) continue;
    const btTransform& t = rec.body->getWorldTransform();
    rec.transform->setPosition(FromBt(t.getOrigin()));
    rec.transform->setRotation(FromBt(t.getRotation()));
    rec.knownMatrix = rec.transform->localToWorldMatrix();
  }
}

}  // namespace engine::physics_detail
