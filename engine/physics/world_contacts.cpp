#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"

namespace engine::physics_detail {
namespace {

// A new pair needs a point at or inside touching distance; a touching pair lasts while Bullet
// keeps any point (it drops them beyond its breaking distance), so resting contacts that
// hover around zero do not flicker.
constexpr float kEnterDistance = 1e-3f;

// Everything one side of a pair needs, captured before any callback can change the world.
struct Side {
  Ref<GameObject> object;
  Ref<Collider> collider;
  Collision collision;  // as this side sees it: the other collider, normals toward this side
};

struct Event {
  bool enter = true;
  bool trigger = false;
  Side a;
  Side b;
};

void Notify(const Ref<GameObject>& object, const std::function<void(Component&)>& fn) {
  GameObject* g = object.get();
  if (!g) return;
  std::vector<Ref<Component>> components;
  components.reserve(g->components().size());
  for (const auto& c : g->components()) components.emplace_back(c.get());
  for (const auto& ref : components) {
    if (Component* c = ref.get()) fn(*c);
  }
}

void Deliver(const Event& e) {
  auto send = [&e](const Side& self, const Side& other) {
    if (e.trigger) {
      Notify(self.object, [&](Component& c) {
        if (Collider* o = other.collider.get()) {
          if (e.enter) {
            c.OnTriggerEnter(*o);
          } else {
            c.OnTriggerExit(*o);
          }
        }
      });
    } else {
      Notify(self.object, [&](Component& c) {
        if (!other.collider) return;
        if (e.enter) {
          c.OnCollisionEnter(self.collision);
        } else {
          c.OnCollisionExit(self.collision);
        }
      });
    }
  };
  send(e.a, e.b);
  send(e.b, e.a);
}

}  // namespace

std::uint32_t WorldState::SlotOf(const btCollisionObject* object, int childIndex) const {
  const int index = object->getUserIndex();
  if (index >= 0) {
    const auto i = static_cast<std::uint32_t>(index);
    return i < slots_.size() && slots_[i].bt.get() == object ? i : kNoSlot;
  }
  const auto* rec = static_cast<const BodyRecord*>(object->getUserPointer());
  if (!rec || rec->members.empty()) return kNoSlot;
  if (!rec->compound) return rec->members[0];
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= rec->members.size()) return kNoSlot;
  return rec->members[static_cast<std::size_t>(childIndex)];
}

RigidBody* WorldState::RigidbodyOf(const Slot& slot) const {
  if (slot.body) return slot.body->rb;
  if (slot.attached) return slot.attached->rb;
  return nullptr;
}

Vec3 WorldState::VelocityOf(const Slot& slot) const {
  if (slot.body) return slot.body->stepVelocity;
  if (slot.attached) return slot.attached->stepVelocity;
  return Vec3(0.0f);
}

void WorldState::ForgetPairs(std::int64_t colliderId) {
  std::erase_if(touching_, [colliderId](const TouchingPair& kv) {
    return kv.first.first == colliderId || kv.first.second == colliderId;
  });
}

bool WorldState::IsTouching(const PairKey& key) const {
  const auto it =
      std::lower_bound(touching_.begin(), touching_.end(), key,
                       [](const TouchingPair& kv, const PairKey& k) { return kv.first < k; });
  return it != touching_.end() && it->first == key;
}

void WorldState::CollectContacts() {
  points_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int k = 0; k < manifolds; ++k) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(k);
    const int points = m->getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      std::uint32_t sa = SlotOf(m->getBody0(), pt.m_index0);
      std::uint32_t sb = SlotOf(m->getBody1(), pt.m_index1);
      if (sa == kNoSlot || sb == kNoSlot) continue;
      // Bullet's normal lies on body 1 and points toward body 0; pairs are keyed by age.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      if (slots_[sa].id > slots_[sb].id) {
        std::swap(sa, sb);
        normal = -normal;
      }
      const Slot& a = slots_[sa];
      const Slot& b = slots_[sb];
      if (!a.collider || !b.collider || a.object == b.object) continue;
      const PairKey key{a.id, b.id};
      const float limit = IsTouching(key) ? std::numeric_limits<float>::infinity() : kEnterDistance;
      if (pt.getDistance() > limit) continue;
      PointReport& r = points_.emplace_back();
      r.key = key;
      r.order = static_cast<std::uint32_t>(points_.size() - 1);
      r.pair = {sa, sb, a.trigger || b.trigger};
      r.point.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      r.point.normal = normal;
      r.point.separation = pt.getDistance();
      r.impulseOnA = normal * pt.getAppliedImpulse();
    }
  }
  // std::sort sorts in place (no buffer); the order tag keeps each pair's points as Bullet gave
  // them.
  std::sort(points_.begin(), points_.end(), [](const PointReport& x, const PointReport& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
}

void WorldState::DeliverContacts() {
  std::vector<Event> events;  // stays empty (no allocation) while no pair starts or ends
  auto makeSide = [this](const Slot& self, const Slot& other) {
    Side side;
    side.object = self.object;
    side.collider = self.collider;
    side.collision.collider = other.collider;
    side.collision.gameObject = other.object;
    side.collision.rigidbody = RigidbodyOf(other);
    side.collision.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    return side;
  };
  // Pairs of this step, one entry per pair, in key order (points_ is sorted by key).
  touchingNext_.clear();
  for (const PointReport& r : points_) {
    if (touchingNext_.empty() || touchingNext_.back().first != r.key) {
      touchingNext_.emplace_back(r.key, r.pair);
    } else {
      touchingNext_.back().second = r.pair;  // the last point's slots, as a keyed overwrite had
    }
  }
  auto isCurrent = [this](const PairKey& key) {
    const auto it =
        std::lower_bound(touchingNext_.begin(), touchingNext_.end(), key,
                         [](const TouchingPair& kv, const PairKey& k) { return kv.first < k; });
    return it != touchingNext_.end() && it->first == key;
  };
  for (const auto& [key, pair] : touching_) {
    if (isCurrent(key)) continue;
    Event e;
    e.enter = false;
    e.trigger = pair.trigger;
    e.a = makeSide(slots_[pair.slotA], slots_[pair.slotB]);
    e.b = makeSide(slots_[pair.slotB], slots_[pair.slotA]);
    events.push_back(std::move(e));
  }
  for (std::size_t i = 0; i < points_.size();) {
    std::size_t end = i;
    Vec3 impulse(0.0f);
    while (end < points_.size() && points_[end].key == points_[i].key) {
      impulse += points_[end].impulseOnA;
      ++end;
    }
    const PointReport& last = points_[end - 1];
    if (!IsTouching(last.key)) {
      Event e;
      e.trigger = last.pair.trigger;
      e.a = makeSide(slots_[last.pair.slotA], slots_[last.pair.slotB]);
      e.b = makeSide(slots_[last.pair.slotB], slots_[last.pair.slotA]);
      for (std::size_t k = i; k < end; ++k) e.a.collision.contacts.push_back(points_[k].point);
      e.a.collision.impulse = impulse;
      e.b.collision.contacts = e.a.collision.contacts;
      for (ContactPoint& cp : e.b.collision.contacts) cp.normal = -cp.normal;
      e.b.collision.impulse = -impulse;
      events.push_back(std::move(e));
    }
    i = end;
  }
  touching_.swap(touchingNext_);
  // Callbacks may disable or destroy colliders: that forgets their pairs and the captured
  // handles tell which sides are gone.
  for (const Event& e : events) Deliver(e);
}

}  // namespace engine::physics_detail
