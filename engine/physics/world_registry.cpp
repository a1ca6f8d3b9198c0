/*
 * Keeps collider slots and body records in step with the objects' transforms and mirrors them into
 * a Bullet world. A new collider gets a slot, a watch on its transform and a place in a layer
 * tree. Later changes raise the watch's flag byte, which SyncQueries turns into refreshes, some
 * deferred until their layer is asked for and some run on workers. RebindObject decides whether a
 * collider is part of its object's body or stays separate. The version counters tell the Bullet
 * side what is out of date. Slot and watch indices are reused, so an index holds only while its
 * owner is registered.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/jobs/parallel.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/convex_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"

namespace engine::physics_detail {

namespace {

// Points scaled into the object's frame, with a margin that stays small for small pieces.
std::unique_ptr<btCollisionShape> MakeHull(const std::vector<Vec3>& points, Vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  Vec3 lo(0.0f), hi(0.0f);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec3 p = points[i] * scale;
    // The first point starts the bounds; starting from zero would pull in the origin, and points
    // from x = 5 to 6 would seem 6 wide instead of 1.
    lo = i ? glm::min(lo, p) : p;
    hi = i ? glm::max(hi, p) : p;
    // Passing false puts off the bounds update, which then runs once after the loop instead of
    // once per point.
    hull->addPoint(ToBt(p), false);
  }
  hull->recalcLocalAabb();
  const Vec3 e = hi - lo;
  // A tenth of the thinnest side, at most 0.005: a piece 0.02 thick gets 0.002. A flat piece
  // counts as 1e-4 thick, so its margin stays above zero.
  hull->setMargin(std::min(0.005f, 0.1f * std::max(std::min({e.x, e.y, e.z}), 1e-4f)));
  return hull;
}

}  // namespace
namespace {

// The result serves as an index into trees_ and as a shift count in 32-bit layer masks, so it has
// to stay within 0..31.
int ValidLayer(const GameObject& object) {
  const int layer = object.layer();
  if (layer >= 0 && layer < 32) return layer;
  Log::Warning("Object " + object.name() + " has layer " + std::to_string(layer) +
               " outside 0..31; its colliders use layer 0");
  return 0;
}

}  // namespace

ColliderPose MakePose(const Transform& transform) {
  ColliderPose p;
  p.matrix = transform.localToWorldMatrix();
  p.position = Vec3(p.matrix[3]);
  p.rotation = transform.rotation();
  p.axes = glm::mat3_cast(p.rotation);
  // Column lengths are never negative, so a mirrored scale of -2 reads as 2 here.
  p.scale = Vec3(glm::length(Vec3(p.matrix[0])), glm::length(Vec3(p.matrix[1])),
                 glm::length(Vec3(p.matrix[2])));
  return p;
}

WorldState::WorldState() {
  CreateBulletWorld();
}

WorldState::~WorldState() {
  for (auto& b : bodies_) {
    if (b->rb) b->rb->record_ = nullptr;
  }
  for (Slot& s : slots_) {
    if (s.collider) s.collider->slot_ = kNoSlot;
  }
  DestroyBulletWorld();
}

void WorldState::CreateBulletWorld() {
  // Each object keeps raw pointers to the ones made before it, so this order matters, and
  // DestroyBulletWorld releases them in reverse.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Plain colliders are moved by this world, which updates their bounds itself.
  world_->setForceUpdateAllAabbs(false);
}

void WorldState::DestroyBulletWorld() {
  if (!world_) return;
  // Bodies and slots outlive the Bullet world. Taking them out also clears inWorld and inBullet,
  // without which they would never be added to the next world.
  for (auto& b : bodies_) RemoveBodyFromWorld(*b);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].inBullet) RemoveSlotFromBullet(i);
  }
  nearbySlots_.clear();
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void WorldState::ResetSimulation() {
  DestroyBulletWorld();
  // Pairs are dropped without exit callbacks, so colliders that still touch after the reset are
  // reported as entering again.
  touching_.clear();
  stepCount_ = 0;
  gravity_ = Vec3(0.0f, -9.81f, 0.0f);
  CreateBulletWorld();
  // Only bodies are put back here. Separate colliders return when EnsureSlotInBullet is next
  // called for them. gravity_ is already reset at this point, and ApplyBodySettings copies it into
  // the bodies.
  for (auto& b : bodies_) {
    if (b->rb) ApplyBodySettings(*b->rb);
    AddBodyToWorld(*b);
  }
}

void WorldState::setGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
}

std::size_t WorldState::simulatedObjectCount() const {
  return static_cast<std::size_t>(world_->getNumCollisionObjects());
}

// ---- colliders ----

void WorldState::AddCollider(Collider& collider) {
  if (collider.slot_ != kNoSlot) return;
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  // A reused slot must not keep the versions, shapes or body links of its former collider.
  s = Slot{};
  s.collider = &collider;
  s.object = &collider.gameObject();
  s.transform = &collider.transform();
  s.id = collider.instanceId();
  s.layer = ValidLayer(*s.object);
  s.trigger = collider.isTrigger();
  s.watch = AcquireWatch(*s.transform, index);
  collider.slot_ = index;
  ++colliderCount_;
  // The shape has to exist before RebindObject runs, since its kind decides whether a body can
  // carry it. This first refresh also inserts the slot into its tree, because no tree contains it
  // yet.
  RefreshSlot(index, s.layer);
  slotsByObject_[s.object].push_back(index);
  RebindObject(s.object);
  UpdateDeferral(slots_[index].watch);
}

void WorldState::RemoveCollider(Collider& collider) {
  const std::uint32_t index = collider.slot_;
  // The second test catches an index that does not belong to this collider, so removing a collider
  // twice does nothing.
  if (index >= slots_.size() || slots_[index].collider != &collider) return;
  Slot& s = slots_[index];
  ColliderTree& tree = trees_[s.layer];
  tree.Remove(index);
  if (tree.size() == 0) usedLayers_ &= ~(1u << s.layer);
  if (s.inBullet) RemoveSlotFromBullet(index);
  ForgetPairs(s.id);
  GameObject* object = s.object;
  BodyRecord* body = s.body;
  // The entry is overwritten, not erased, because SlotOf uses Bullet's child index as a position
  // in members and the others must keep theirs. It also makes the list differ from the next
  // carried set, so RebindObject rebuilds the shape.
  if (body) std::replace(body->members.begin(), body->members.end(), index, kNoSlot);
  if (auto it = slotsByObject_.find(object); it != slotsByObject_.end()) {
    std::erase(it->second, index);
    if (it->second.empty()) slotsByObject_.erase(it);
  }
  // Must come before the slot is wiped, which would lose s.watch.
  ReleaseWatch(s.watch, index);
  s = Slot{};
  freeSlots_.push_back(index);
  collider.slot_ = kNoSlot;
  --colliderCount_;
  // Only a carried collider is part of the body's shape; when any other leaves, the body stays as
  // it is.
  if (body) RebindObject(object);
}

void WorldState::ColliderChanged(Collider& collider) {
  if (collider.slot_ < slots_.size() && slots_[collider.slot_].collider == &collider) {
    Slot& s = slots_[collider.slot_];
    // Nothing is recomputed yet. The raised flag makes the next SyncQueries pick the watch up, and
    // the -1 makes it do so whatever layers are asked for, in the serial pass.
    s.shapeDirty = true;
    Flag(s.watch) |= Transform::kPoseChanged;
    deferLayer_[s.watch] = -1;
  }
}

// Colliders on the same transform share one watch, since a transform holds a single change flag. A
// watch in watchOf_ has at least one slot, so joining one always ends the single-slot case.
std::uint32_t WorldState::AcquireWatch(Transform& transform, std::uint32_t slot) {
  if (auto it = watchOf_.find(&transform); it != watchOf_.end()) {
    Watch& watch = watches_[it->second];
    watch.slots.push_back(slot);
    watch.single = kNoSlot;
    deferLayer_[it->second] = -1;  // until the new collider's first refresh
    return it->second;
  }
  std::uint32_t w;
  if (!freeWatches_.empty()) {
    w = freeWatches_.back();
    freeWatches_.pop_back();
  } else {
    w = static_cast<std::uint32_t>(watches_.size());
    watches_.emplace_back();
    queued_.push_back(0);
    deferLayer_.push_back(-1);
    // Transforms keep a pointer to their flag byte, so the bytes live in pages that never move;
    // growing flagPages_ moves only the pointers to them. Watch number kFlagPage is the first to
    // need a second page.
    if (w / kFlagPage >= flagPages_.size()) {
      flagPages_.push_back(std::make_unique<std::uint8_t[]>(kFlagPage));  // zeroed
    }
  }
  watches_[w].transform = &transform;
  watches_[w].slots.assign(1, slot);
  watches_[w].single = slot;
  queued_[w] = 0;
  deferLayer_[w] = -1;
  watchOf_[&transform] = w;
  Flag(w) = 0;
  transform.SetChangeFlag(&Flag(w));
  return w;
}

void WorldState::ReleaseWatch(std::uint32_t w, std::uint32_t slot) {
  Watch& watch = watches_[w];
  std::erase(watch.slots, slot);
  // single is a shortcut for the one-slot case, so it has to be recomputed whenever slots shrinks.
  watch.single = watch.slots.size() == 1 ? watch.slots.front() : kNoSlot;
  if (!watch.slots.empty()) {
    // The collider that left may have been the one that kept this watch from being deferred.
    UpdateDeferral(w);
    return;
  }
  // Turns entries still waiting in a pending_ list stale. If the index is reused and queued again
  // on that layer, the first entry met resets queued_ and the second is skipped, so the list
  // yields it once.
  queued_[w] = 0;
  deferLayer_[w] = -1;
  // Detach only if the transform still points at our byte; by now it may hold another flag.
  if (watch.transform->changeFlag() == &Flag(w)) watch.transform->SetChangeFlag(nullptr);
  watchOf_.erase(watch.transform);
  watch.transform = nullptr;
  Flag(w) = 0;
  freeWatches_.push_back(w);
}

// A registered collider answers with the shape of its last refresh, which can lag behind a
// transform that has moved since. Others are computed on the spot.
WorldShape WorldState::ShapeOf(const Collider& collider) const {
  if (collider.slot_ < slots_.size() && slots_[collider.slot_].collider == &collider) {
    return slots_[collider.slot_].shape;
  }
  return collider.CurrentShape();
}

void WorldState::SyncQueries(std::uint32_t mask) {
  // Transforms raise their flag on every change, so unchanged colliders cost one byte each
  // of a contiguous scan.
  flagged_.clear();
  const std::size_t count = watches_.size();
  for (std::size_t page = 0; page * kFlagPage < count; ++page) {
    std::uint8_t* flags = flagPages_[page].get();
    const std::size_t n = std::min(kFlagPage, count - page * kFlagPage);
    const std::uint32_t first = static_cast<std::uint32_t>(page * kFlagPage);
    std::size_t i = 0;
    // Tests eight flags at once and skips them if all are zero. With n = 20 this makes two word
    // reads, and the loop below handles the last four bytes.
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, flags + i, sizeof word);
      if (word == 0) continue;
      for (std::size_t k = i; k < i + 8; ++k) {
        if (flags[k]) NoteMoved(first + static_cast<std::uint32_t>(k), flags[k], mask);
      }
      // Cleared only after NoteMoved has read them, because the flag's bits decide how the watch
      // is handled.
      std::memset(flags + i, 0, 8);
    }
    for (; i < n; ++i) {
      if (flags[i]) NoteMoved(first + static_cast<std::uint32_t>(i), flags[i], mask);
      flags[i] = 0;
    }
  }
  ForEachLayer(mask & pendingLayers_, [this](int layer) {
    for (std::uint32_t w : pending_[layer]) {
      // queued_ holds layer + 1, with 0 for not queued, so a watch waiting on layer 3 stores 4.
      // Any other value means the entry is stale.
      if (queued_[w] != layer + 1) continue;
      queued_[w] = 0;
      flagged_.push_back(w);
    }
    pending_[layer].clear();
  });
  pendingLayers_ &= ~mask;
  // Runs first and replaces the watches it finishes with kNoSlot; the loop below takes the rest.
  if (flagged_.size() >= kParallelSync && Jobs::workerCount() > 1) RefreshInParallel();
  // Refreshing may rebind bodies but never adds or drops watches.
  for (std::uint32_t w : flagged_) {
    if (w == kNoSlot) continue;
    for (std::uint32_t i : watches_[w].slots) {
      Slot& s = slots_[i];
      const int layer = s.object->layer();
      // A layer equal to the slot's was validated when the slot took it, so the check and its
      // warning are skipped.
      RefreshSlot(i, layer == s.layer ? layer : ValidLayer(*s.object));
    }
    // Has to follow the refresh of all the watch's slots, since it reads their new kinds, layers
    // and shapeDirty.
    UpdateDeferral(w);
  }
}

void WorldState::NoteMoved(std::uint32_t w, std::uint8_t flag, std::uint32_t mask) {
  const int layer = deferLayer_[w];
  // A watch may wait only if its colliders are plain and share one layer, that layer is not in the
  // mask, and the object has not changed layer. With mask 0b1, a moved sphere on layer 5 goes to
  // pending_[5].
  if (layer >= 0 && !(mask & (1u << layer)) && !(flag & Transform::kLayerChanged)) {
    // Moving again adds nothing, because the refresh reads whatever pose the transform has by
    // then.
    if (queued_[w] == layer + 1) return;
    std::vector<std::uint32_t>& list = pending_[layer];
    // With 100 watches the limit is 264 entries, so the list stays bounded even if its layer is
    // never queried.
    if (list.size() > 2 * watches_.size() + 64) {
      // Stale entries piled up on a layer nobody asks for: refresh its colliders now.
      for (std::uint32_t v : list) {
        if (queued_[v] != layer + 1) continue;
        queued_[v] = 0;
        flagged_.push_back(v);
      }
      list.clear();
    }
    queued_[w] = static_cast<std::uint8_t>(layer + 1);
    list.push_back(w);
    pendingLayers_ |= 1u << layer;
    return;
  }
  queued_[w] = 0;  // an entry still waiting in a list is stale now
  // A new layer means a new tree, which the parallel refresh leaves to the serial pass.
  if (flag & Transform::kLayerChanged) deferLayer_[w] = -1;
  flagged_.push_back(w);
}

void WorldState::UpdateDeferral(std::uint32_t w) {
  const Watch& watch = watches_[w];
  // The result is the layer shared by all the slots, or -1 if one of them is dirty, carried by a
  // body, on another layer or not a sphere, capsule or box. Once -1, it stays so, as no slot's
  // layer matches it.
  int layer = watch.slots.empty() ? -1 : slots_[watch.slots.front()].layer;
  for (std::uint32_t i : watch.slots) {
    const Slot& s = slots_[i];
    const ShapeKind kind = s.shape.kind;
    if (s.shapeDirty || s.body || s.layer != layer ||
        !(kind == ShapeKind::Sphere || kind == ShapeKind::Capsule || kind == ShapeKind::Box)) {
      layer = -1;
    }
  }
  deferLayer_[w] = static_cast<std::int8_t>(layer);
}

void WorldState::RefreshInParallel() {
  // Moved crowds flag thousands of plain colliders a frame: their poses, shapes and boxes are
  // independent of each other, so workers compute them. Only transforms whose world pose is
  // already cached qualify (reading it then writes nothing); anything that touches Bullet,
  // bodies or the trees' layout is left for the serial pass (flagged_ keeps the watch).
  // deferLayer_ tells plain watches apart without reading their colliders or objects: it is
  // cleared by every shape, trigger, body or layer change until the serial pass has run.
  std::atomic<std::uint32_t> moved{0};
  struct Context {
    WorldState* state;
    std::atomic<std::uint32_t>* moved;
  } context{this, &moved};
  Jobs::ParallelForRange(flagged_.size(), 256, [c = &context](std::size_t begin, std::size_t end) {
    WorldState& state = *c->state;
    std::uint32_t layers = 0;
    for (std::size_t k = begin; k < end; ++k) {
      // The loop waits on memory: the transforms the pose pass just wrote on other cores,
      // and the slots. Ask for those a few watches ahead.
      if (k + kAhead < end) {
        const Watch& ahead = state.watches_[state.flagged_[k + kAhead]];
        const char* t = reinterpret_cast<const char*>(ahead.transform);
        for (std::size_t at = 0; at < sizeof(Transform); at += 64) __builtin_prefetch(t + at);
        if (ahead.single != kNoSlot) {
          const char* s = reinterpret_cast<const char*>(&state.slots_[ahead.single]);
          for (std::size_t at = 0; at < sizeof(Slot); at += 64) __builtin_prefetch(s + at, 1);
        }
      }
      // A reference, because finishing the watch overwrites its entry. Ranges do not overlap, so
      // no two workers write the same element.
      std::uint32_t& w = state.flagged_[k];
      const int layer = state.deferLayer_[w];
      if (layer < 0) continue;
      const Watch& watch = state.watches_[w];
      if (!watch.transform->worldPoseCached()) continue;
      if (watch.single != kNoSlot) {
        if (!state.IsPlain(watch.single, layer)) continue;
        state.RefreshPlainSlot(watch.single);
      } else {
        bool plain = true;
        for (std::uint32_t i : watch.slots) plain = plain && state.IsPlain(i, layer);
        // All or nothing: the serial pass refreshes every slot of a watch left in flagged_, so
        // doing some of them here would be wasted.
        if (!plain) continue;
        for (std::uint32_t i : watch.slots) state.RefreshPlainSlot(i);
      }
      layers |= 1u << layer;
      w = kNoSlot;  // done; deferLayer_ stays: plain colliders of one object share its layer
    }
    if (layers) c->moved->fetch_or(layers, std::memory_order_relaxed);
  });
  // Workers replace single boxes only; each affected tree is told once, after the loop, from this
  // thread.
  ForEachLayer(moved.load(std::memory_order_relaxed),
               [this](int layer) { trees_[layer].NoteMovedBoxes(); });
}

bool WorldState::IsPlain(std::uint32_t index, int layer) const {
  // The rest of what makes a collider plain is in deferLayer_ >= 0 (see RefreshInParallel).
  const Slot& s = slots_[index];
  return s.layer == layer && trees_[layer].Contains(index);
}

void WorldState::RefreshPlainSlot(std::uint32_t index) {
  // RefreshSlot for a slot IsPlain() accepted: the same fields, without Bullet or rebinding.
  Slot& s = slots_[index];
  const ColliderPose pose = MakePose(*s.transform);
  WorldShape shape;
  FillPrimitive(s.primitive, pose, shape);
  const bool resized = pose.scale != s.scale || shape.kind != s.shape.kind;
  shape.bounds = ComputeBounds(shape);
  s.shape = shape;
  s.scale = pose.scale;
  s.objectPosition = pose.position;
  ++s.poseVersion;
  // A sphere that only moves raises poseVersion alone, so EnsureSlotInBullet gives its object a
  // new transform and keeps the shape. A new scale raises both and forces a new shape.
  if (resized) ++s.shapeVersion;
  trees_[s.layer].SetBox(index, shape.bounds);
}

void WorldState::PrepareLayers(std::uint32_t mask, bool forBatch) {
  ForEachLayer(mask & usedLayers_,
               [this, forBatch](int layer) { trees_[layer].Prepare(forBatch); });
}

void WorldState::RefreshSlot(std::uint32_t index, int layer) {
  Slot& s = slots_[index];
  const ColliderPose pose = MakePose(*s.transform);
  WorldShape shape;
  s.collider->FillShape(pose, shape);
  s.collider->Primitive(s.primitive);
  bool resized = s.shapeDirty || pose.scale != s.scale || shape.kind != s.shape.kind;
  if (shape.kind == ShapeKind::Mesh) {
    const auto data = static_cast<const MeshCollider*>(s.collider)->meshData();
    if (resized || data != s.mesh || !s.bt) {
      // The object must leave the world before its shape is replaced, or Bullet would be left
      // holding a pointer to a freed shape.
      if (s.inBullet) RemoveSlotFromBullet(index);
      s.mesh = data;
      s.btShape.reset();
      // Without mesh data btShape stays null, and EnsureSlotInBullet keeps such a slot out of the
      // world.
      if (data)
        s.btShape =
            std::make_unique<btScaledBvhTriangleMeshShape>(data->shape.get(), ToBt(pose.scale));
      if (!s.bt) {
        s.bt = std::make_unique<btCollisionObject>();
        // SlotOf finds the slot through this index. Rigid bodies carry -1 instead and are found
        // through their user pointer.
        s.bt->setUserIndex(static_cast<int>(index));
      }
      s.bt->setCollisionShape(s.btShape.get());
      resized = true;
    }
    shape.mesh = s.btShape.get();
    shape.meshObject = s.bt.get();
  } else if (shape.kind == ShapeKind::Convex) {
    // The query shape; a body that carries the collider gets a copy of its own.
    if (resized || !s.bt || !s.btShape) {
      if (s.inBullet) RemoveSlotFromBullet(index);
      s.btShape = MakeHull(static_cast<const ConvexCollider*>(s.collider)->points(), pose.scale);
      if (!s.bt) {
        s.bt = std::make_unique<btCollisionObject>();
        s.bt->setUserIndex(static_cast<int>(index));
      }
      s.bt->setCollisionShape(s.btShape.get());
      resized = true;
    }
    // These are plain pointers into objects the slot owns, so a copy of the shape must not be used
    // after the slot rebuilds or resets them.
    shape.mesh = s.btShape.get();
    shape.meshObject = s.bt.get();
  }
  shape.bounds = ComputeBounds(shape);
  const bool trigger = s.collider->isTrigger();
  const bool triggerChanged = trigger != s.trigger;
  s.trigger = trigger;
  s.shape = shape;
  s.scale = pose.scale;
  s.objectPosition = pose.position;
  s.shapeDirty = false;
  ++s.poseVersion;
  if (resized) ++s.shapeVersion;

  ColliderTree& tree = trees_[s.layer];
  // Covers both a new slot and a layer change. The old tree lets go of the slot first, and its
  // usedLayers_ bit is cleared if that leaves it empty.
  if (layer != s.layer || !tree.Contains(index)) {
    tree.Remove(index);
    if (tree.size() == 0) usedLayers_ &= ~(1u << s.layer);
    s.layer = layer;
    trees_[layer].Insert(index, shape.bounds, trigger, s.id);
    usedLayers_ |= 1u << layer;
  } else {
    tree.Update(index, shape.bounds, trigger);
  }
  // Comes last because RebindObject reads the trigger state and shapeVersion set above. A resize
  // matters only to a body that holds a copy of the shape, while a trigger change can move the
  // collider into or out of the body.
  if ((resized && s.body) || triggerChanged) RebindObject(s.object);
}

// ---- bodies ----

void WorldState::AddBody(RigidBody& rb) {
  if (rb.record_) return;
  GameObject* object = &rb.gameObject();
  if (bodyByObject_.count(object)) {
    Log::Warning("Object " + object->name() +
                 " already has a RigidBody; the second one is not simulated");
    return;
  }
  auto rec = std::make_unique<BodyRecord>();
  rec->rb = &rb;
  rec->object = object;
  rec->transform = &rb.transform();
  const ColliderPose pose = MakePose(*rec->transform);
  // Bullet treats zero mass as immovable, so the mass is kept just above it.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass_, 1e-7f), nullptr, nullptr);
  rec->body = std::make_unique<btRigidBody>(info);
  const btTransform t(ToBt(pose.rotation), ToBt(pose.position));
  rec->body->setWorldTransform(t);
  rec->body->setInterpolationWorldTransform(t);
  rec->body->setUserPointer(rec.get());
  rec->body->setUserIndex(-1);
  rec->knownMatrix = pose.matrix;
  BodyRecord* raw = rec.get();
  rb.record_ = raw;
  bodyByObject_[object] = raw;
  bodies_.push_back(std::move(rec));
  // The order counts: this gives the body its shape, without which AddBodyToWorld does nothing.
  // The velocities follow ApplyBodySettings because that call can rewrite them.
  RebindObject(object);
  ApplyBodySettings(rb);
  raw->body->setLinearVelocity(ToBt(rb.velocity_));
  raw->body->setAngularVelocity(ToBt(rb.angularVelocity_));
  AddBodyToWorld(*raw);
}

void WorldState::RemoveBody(RigidBody& rb) {
  BodyRecord* rec = rb.record_;
  if (!rec) return;
  // Saved on the component so that a later AddBody starts from the same motion.
  rb.velocity_ = FromBt(rec->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(rec->body->getAngularVelocity());
  RemoveBodyFromWorld(*rec);
  GameObject* object = rec->object;
  // Gone from the map before RebindObject runs, which then finds no record and unlinks the slots.
  // The record itself is freed last.
  bodyByObject_.erase(object);
  rb.record_ = nullptr;
  rec->rb = nullptr;
  // Only the object's own slots point at the record, and rebinding clears them.
  RebindObject(object);
  std::erase_if(bodies_, [rec](const std::unique_ptr<BodyRecord>& b) { return b.get() == rec; });
}

btRigidBody* WorldState::BulletBody(const RigidBody& rb) const {
  return rb.record_ ? rb.record_->body.get() : nullptr;
}

void WorldState::RebindObject(GameObject* object) {
  BodyRecord* rec = nullptr;
  if (auto b = bodyByObject_.find(object); b != bodyByObject_.end()) rec = b->second;
  std::vector<std::uint32_t> carried;
  if (auto it = slotsByObject_.find(object); it != slotsByObject_.end()) {
    for (std::uint32_t i : it->second) {
      Slot& s = slots_[i];
      // Triggers and meshes are not built into the body. They keep their own Bullet object and are
      // marked as attached to the record instead.
      const bool carry = rec && !s.trigger && s.shape.kind != ShapeKind::Mesh;
      if (carry) {
        if (s.inBullet) RemoveSlotFromBullet(i);
        s.body = rec;
        s.attached = nullptr;
        carried.push_back(i);
      } else {
        // Attachment decides the slot's Bullet flags, so it re-enters with the new ones.
        if ((s.body || s.attached != rec) && s.inBullet) RemoveSlotFromBullet(i);
        s.body = nullptr;
        s.attached = rec;
      }
    }
    for (std::uint32_t i : it->second) UpdateDeferral(slots_[i].watch);
  }
  if (!rec) return;
  std::vector<std::uint32_t> versions;
  versions.reserve(carried.size());
  for (std::uint32_t i : carried) versions.push_back(slots_[i].shapeVersion);
  // The versions catch what the list cannot: the same colliders in the same order, one of which
  // has changed size.
  if (!rec->body->getCollisionShape() || carried != rec->members ||
      versions != rec->memberVersions) {
    RebuildBodyShape(*rec, carried);
  }
}

void WorldState::RebuildBodyShape(BodyRecord& rec, const std::vector<std::uint32_t>& carried) {
  const bool wasInWorld = rec.inWorld;
  if (wasInWorld) RemoveBodyFromWorld(rec);
  rec.children.clear();
  rec.compound = false;
  std::unique_ptr<btCollisionShape> shape;
  auto localOrigin = [this](std::uint32_t i) {
    // Shapes were built from the object's own pose, so the offset is the collider centre.
    const Slot& s = slots_[i];
    // The transposed axes undo the object's rotation. With the object at (10, 0, 0), turned 90
    // degrees about z, and the centre at (10, 1, 0), the offset is (1, 0, 0).
    return glm::transpose(s.shape.axes) * (s.shape.center - s.objectPosition);
  };
  if (carried.empty()) {
    shape = std::make_unique<btEmptyShape>();
  } else if (carried.size() == 1 && glm::length(localOrigin(carried[0])) < 1e-6f) {
    // A single centred collider needs no compound, and SlotOf then returns members[0] without
    // looking at the child index.
    shape = MakeStandaloneShape(slots_[carried[0]]);
  } else {
    auto compound = std::make_unique<btCompoundShape>();
    // Children follow the order of carried, which becomes rec.members, so Bullet's child index is
    // the position SlotOf looks up. They need no rotation of their own, as they share the object's
    // axes.
    for (std::uint32_t i : carried) {
      auto child = MakeStandaloneShape(slots_[i]);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(localOrigin(i))),
                              child.get());
      rec.children.push_back(std::move(child));
    }
    shape = std::move(compound);
    rec.compound = true;
  }
  // The body switches to the new shape before the next line frees the old one.
  rec.body->setCollisionShape(shape.get());
  rec.shape = std::move(shape);
  rec.members = carried;
  rec.memberVersions.clear();
  for (std::uint32_t i : carried) rec.memberVersions.push_back(slots_[i].shapeVersion);
  UpdateMassProperties(rec);
  if (wasInWorld) AddBodyToWorld(rec);
}

void WorldState::UpdateMassProperties(BodyRecord& rec) {
  btRigidBody* b = rec.body.get();
  if (!rec.rb || !b->getCollisionShape()) return;
  const RigidBody& rb = *rec.rb;
  // Read before setMassProps, which marks a body of zero mass as static inside Bullet. Writing
  // this copy back at the end leaves the body kinematic without that mark.
  int flags = b->getCollisionFlags();
  if (rb.isKinematic_) {
    b->setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    const float mass = std::max(rb.mass_, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (rec.members.empty()) {
      // A ball has inertia 0.4 * m * r * r, which is 0.1 * m for r = 0.5, so mass 10 gives 1 on
      // each axis.
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-unit ball when nothing gives a shape
    } else {
      b->getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    b->setMassProps(mass, inertia);
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  b->setCollisionFlags(flags);
  b->updateInertiaTensor();
}

void WorldState::ApplyBodySettings(RigidBody& rb) {
  BodyRecord* rec = rb.record_;
  if (!rec) return;
  btRigidBody* b = rec->body.get();
  // Compared before UpdateMassProperties overwrites the kinematic flag.
  const bool switched = b->isKinematicObject() != rb.isKinematic_;
  const bool inWorld = rec->inWorld;
  if (switched && inWorld) RemoveBodyFromWorld(*rec);
  // Must precede the gravity calls, because Bullet turns the given acceleration into a force using
  // the mass set at that moment.
  UpdateMassProperties(*rec);
  if (rb.useGravity_) {
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(ToBt(gravity_));
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  const auto c = rb.constraints_;
  using RC = RigidbodyConstraints;
  // Bullet scales linear motion by this factor. FreezePositionY alone gives (1, 0, 1), and the
  // multiplication further down turns a velocity of (3, -2, 0) into (3, 0, 0).
  b->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                               HasFlag(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                               HasFlag(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
  b->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                HasFlag(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                HasFlag(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
  if (switched && inWorld) AddBodyToWorld(*rec);
  // Frozen axes hold still from now on, not only against later impulses.
  b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
  b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
  if (rb.isKinematic_) {
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else if (switched) {
    // The velocity Bullet derived from the kinematic moves is not the body's own: a released
    // body starts at rest.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    // The plain setter ignores requests to leave DISABLE_DEACTIVATION, the state a kinematic body
    // is in, so the change has to be forced.
    b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
}

void WorldState::AddBodyToWorld(BodyRecord& rec) {
  if (rec.inWorld || !rec.body->getCollisionShape()) return;
  world_->addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter,
                       btBroadphaseProxy::AllFilter);
  rec.inWorld = true;
  if (rec.rb && rec.rb->isKinematic_) rec.body->forceActivationState(DISABLE_DEACTIVATION);
  if (rec.rb && !rec.rb->useGravity_) rec.body->setGravity(btVector3(0, 0, 0));
}

void WorldState::RemoveBodyFromWorld(BodyRecord& rec) {
  if (!rec.inWorld) return;
  world_->removeRigidBody(rec.body.get());
  rec.inWorld = false;
}

// ---- plain colliders in Bullet ----

std::unique_ptr<btCollisionShape> WorldState::MakeStandaloneShape(const Slot& slot) const {
  const WorldShape& s = slot.shape;
  switch (s.kind) {
    case ShapeKind::Sphere:
      // The floors here and below keep a collider scaled to zero from giving Bullet a shape
      // without size.
      return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    case ShapeKind::Box: {
      const Vec3 h = glm::max(s.halfExtents, Vec3(1e-3f));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // A fifth of the thinnest half extent, at most 0.04: a plate with half extents (1, 1, 0.05)
      // gets 0.01.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ShapeKind::Capsule: {
      const float r = std::max(s.radius, 1e-4f);
      // The distance between the cap centres, which is the height Bullet's capsules expect; the
      // caps add the radius at both ends.
      const float length = glm::length(s.p1 - s.p0);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
      return std::make_unique<btCapsuleShape>(r, length);
    }
    case ShapeKind::Convex:
      if (const auto* hull = dynamic_cast<const btConvexHullShape*>(slot.btShape.get());
          hull && hull->getNumPoints() > 0) {
        // The stride is that of btVector3, which stores four floats per point. The margin is
        // copied as well, since a new hull starts with Bullet's default.
        auto copy =
            std::make_unique<btConvexHullShape>(&hull->getPoints()[0].getX(), hull->getNumPoints(),
                                                static_cast<int>(sizeof(btVector3)));
        copy->setMargin(hull->getMargin());
        return copy;
      }
      break;
    case ShapeKind::Mesh:
      break;
  }
  return std::make_unique<btEmptyShape>();
}

btTransform WorldState::StandaloneTransform(const Slot& slot) const {
  return btTransform(ToBt(slot.shape.rotation), ToBt(slot.shape.center));
}

void WorldState::EnsureSlotInBullet(std::uint32_t index) {
  Slot& s = slots_[index];
  // For these kinds RefreshSlot has already made the object and its shape, so only the version is
  // noted.
  if (TestedThroughBullet(s.shape.kind)) {
    if (!s.btShape) return;  // no triangles
    s.btShapeVersion = s.shapeVersion;
  } else {
    if (!s.bt) {
      s.bt = std::make_unique<btCollisionObject>();
      s.bt->setUserIndex(static_cast<int>(index));
    }
    if (s.btShapeVersion != s.shapeVersion || !s.btShape) {
      if (s.inBullet) RemoveSlotFromBullet(index);
      s.btShape = MakeStandaloneShape(s);
      s.bt->setCollisionShape(s.btShape.get());
      s.btShapeVersion = s.shapeVersion;
    }
  }
  if (s.btPoseVersion != s.poseVersion || !s.inBullet) {
    const btTransform t = StandaloneTransform(s);
    s.bt->setWorldTransform(t);
    s.bt->setInterpolationWorldTransform(t);
    s.btPoseVersion = s.poseVersion;
    // CreateBulletWorld turned off the automatic bounds updates, so an object already in the world
    // would keep its old bounds without this call.
    if (s.inBullet) world_->updateSingleAabb(s.bt.get());
  }
  if (s.inBullet) return;
  // A trigger still produces contact points, which CollectContacts reads, but pushes nothing.
  int flags = s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // Bullet pairs two objects only if each one's group is in the other's mask. StaticFilter is not
  // in DefaultFilter, so two plain colliders fail that test, while a body passes it with either
  // kind.
  int group, mask;
  if (s.attached) {
    // Moves with its rigid body's object and meets everything, like the body itself.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group = btBroadphaseProxy::DefaultFilter;
    mask = btBroadphaseProxy::AllFilter;
  } else {
    // Meets rigid bodies only: two plain colliders never form a pair.
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    group = btBroadphaseProxy::StaticFilter;
    mask = btBroadphaseProxy::DefaultFilter;
  }
  s.bt->setCollisionFlags(flags);
  world_->addCollisionObject(s.bt.get(), group, mask);
  // Bullet skips pairs in which both objects are inactive, so a sleeping body resting on a plain
  // collider is not tested again. An attached collider stays awake because its object can move at
  // any time.
  s.bt->forceActivationState(s.attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.inBullet = true;
  if (!s.attached) nearbySlots_.push_back(index);
}

void WorldState::RemoveSlotFromBullet(std::uint32_t index) {
  Slot& s = slots_[index];
  if (!s.inBullet) return;
  world_->removeCollisionObject(s.bt.get());
  s.inBullet = false;
  // Only world membership ends here. The object and shape stay in the slot, so a later
  // EnsureSlotInBullet can add them again without a rebuild. An attached slot is not in this list,
  // and erasing it changes nothing.
  std::erase(nearbySlots_, index);
}

}  // namespace engine::physics_detail
