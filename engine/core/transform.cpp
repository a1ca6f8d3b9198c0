/*
 * Works out world poses from local ones on demand. Setters store local values and call MarkDirty,
 * which carries the invalidation down the tree and raises change flags; world getters call
 * Refresh, which brings the parent up to date first and caches the result. World-space setters
 * convert into the parent's space and go through the local ones. Reparenting moves a transform
 * between sibling lists, held by the parent or, for roots, by the scene.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Transform::MarkDirty() {
  // Raised even when already dirty, so an observer that clears the flag between two moves still
  // sees the second.
  if (changeFlag_) *changeFlag_ |= kPoseChanged;
  if (dirty_) return;  // descendants of a dirty transform are already dirty
  dirty_ = true;
  if (!visitChildren_.load(std::memory_order_relaxed)) return;
  bool flagged = false;
  for (Transform* c : children_) {
    c->MarkDirty();
    flagged = flagged || c->changeFlag_ != nullptr;
  }
  // Every child is dirty by now, so only children with a change flag need a visit on the next
  // move. Without one, they are skipped until something sets this again, as a child's Refresh
  // does.
  visitChildren_.store(flagged, std::memory_order_relaxed);
}

void Transform::Refresh() const {
  if (!dirty_) return;
  // T * R * S composed directly: the same values as the three full 4x4 products (up to the
  // sign of zero entries) for a third of the work; crowds refresh thousands of these a frame.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Mat4 local(Vec4(r[0] * localScale_.x, 0.0f), Vec4(r[1] * localScale_.y, 0.0f),
                   Vec4(r[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
  if (parent_) {
    // This call refreshes the parent, so the next line can read its worldRotation_ directly; in
    // the other order that rotation could be stale.
    world_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Read before written: thousands of siblings refresh on several threads, and a store
    // of the value already there would still pull the parent's line from core to core.
    if (!parent_->visitChildren_.load(std::memory_order_relaxed))
      parent_->visitChildren_.store(true, std::memory_order_relaxed);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::SetLocalPoseAndRefresh(Vec3 p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkDirty();  // once does what two setters' calls do: the second finds it dirty already
  Refresh();
  return world_;
}

const Mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}
Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  return Vec3(localToWorldMatrix()[3]);
}
Quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}
// Multiplies the local scales up the chain axis by axis, ignoring rotation: a local (0.5, 1, 3)
// under a parent at (2, 2, 2) gives (1, 2, 6).
Vec3 Transform::lossyScale() const {
  const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
  return parentScale * localScale_;
}

void Transform::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Transform::setUp(Vec3 v) {
  setRotation(FromToRotation(axis::kUp, v));
}
void Transform::setForward(Vec3 v) {
  setRotation(LookRotation(v, axis::kUp));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}
Vec3 Transform::TransformVector(Vec3 v) const {
  return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
  if (worldSpace) {
    setPosition(position() + delta);
  } else {
    // The delta is rotated but not scaled, so a length of 1 stays one world unit under a scaled
    // parent.
    setPosition(position() + rotation() * delta);
  }
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
  const Quat r = FromEuler(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world axes; on the right, as below, about the
    // object's own.
    setRotation(r * rotation());
  } else {
    setLocalRotation(localRotation_ * r);
  }
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 d = target - position();
  if (glm::length(d) > 1e-6f) setRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

std::vector<Transform*>& Transform::SiblingList() {
  return parent_ ? parent_->children_ : owner_->scene().RootList(*owner_);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) {
    SetAsLastSibling();
    return;
  }
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // Read before relinking: lossyScale walks parent_, and a stale cache must be refreshed under the
  // old parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();

  // SiblingList follows parent_, so the old list has to be fetched before parent_ changes and the
  // new one after.
  auto& oldList = SiblingList();
  std::erase(oldList, this);
  parent_ = newParent;
  SiblingList().push_back(this);
  // The new parent may have stopped visiting its children; its next move would then leave this
  // flag unset.
  if (parent_ && changeFlag_) parent_->visitChildren_.store(true, std::memory_order_relaxed);

  if (worldPositionStays) {
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes 3; a zero parent scale gives 0 rather
    // than a division by zero.
    localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
  }
  // Needed even when the local values are kept, since a new parent gives them a different world
  // pose.
  MarkDirty();
  owner_->OnHierarchyActivityChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name() == head) {
      if (slash == std::string_view::npos) return c;
      // A failed descent doesn't end the search: for "a/b", a later child named "a" is tried too.
      if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->SiblingList();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  std::erase(list, this);
  // The index counts positions with this transform already taken out: in A, B, C, moving A to 2 or
  // beyond gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  auto& list = SiblingList();
  std::erase(list, this);
  list.push_back(this);
}

// SetParent takes each child out of children_, which ends the loop. Working from the back, A, B, C
// join the scene roots as C, B, A.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
