#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent, with cached world
// values. World accessors refresh the cache lazily: read them from the main thread (or make
// sure the cache is fresh) before sharing a transform with worker threads.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(FromEuler(degrees)); }
  // setLocalPosition(p), setLocalRotation(q) and localToWorldMatrix() in one call, for
  // loops that move thousands of transforms and read each world pose straight back.
  const Mat4& SetLocalPoseAndRefresh(Vec3 p, const Quat& q);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 right() const { return rotation() * axis::kRight; }
  Vec3 up() const { return rotation() * axis::kUp; }
  Vec3 forward() const { return rotation() * axis::kForward; }
  // Turns the object so that its up / forward axis points along v.
  void setUp(Vec3 v);
  void setForward(Vec3 v);

  const Mat4& localToWorldMatrix() const;
  // Whether the world values are cached: reading them then writes nothing, so other threads
  // may read them at the same time.
  bool worldPoseCached() const { return !dirty_; }
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(Vec3 v) const;

  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void LookAt(Vec3 target, Vec3 worldUp = axis::kUp);

  Transform* parent() const { return parent_; }
  Transform* root();
  // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept;
  // otherwise the local values are kept. The object goes last among its new siblings.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  // First direct child with the name; a "a/b" path walks down.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // One observer of world-pose changes (the physics world) may hand in a flag; kPoseChanged is
  // set in it whenever this transform's world pose may have changed and kLayerChanged when
  // its object's layer changes, so the observer skips unchanged objects without touching
  // them. Null for none.
  static constexpr std::uint8_t kPoseChanged = 1;
  static constexpr std::uint8_t kLayerChanged = 2;
  void SetChangeFlag(std::uint8_t* flag) {
    changeFlag_ = flag;
    if (flag && parent_) parent_->visitChildren_.store(true, std::memory_order_relaxed);
  }
  std::uint8_t* changeFlag() const { return changeFlag_; }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void Refresh() const;
  std::vector<Transform*>& SiblingList();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  std::uint8_t* changeFlag_ = nullptr;

  mutable bool dirty_ = true;
  // False while every child is dirty and has no change flag: moving this transform then need
  // not touch them (a crowd's hand anchors nobody reads). A child's refresh sets it again,
  // from worker threads too, hence atomic.
  std::atomic<bool> visitChildren_{true};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace engine
