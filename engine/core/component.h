#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

// The per-frame passes a component takes part in. The scene keeps a list per pass of the
// components whose type overrides that callback, so that the many components without
// per-frame work (renderers, colliders, rigs) cost nothing each frame.
enum FramePass : std::uint8_t {
  kFixedUpdatePass = 1,
  kUpdatePass = 2,
  kLateUpdatePass = 4,
  kAllFramePasses = 7,
};

// Behaviour attached to a scene object. Lifecycle callbacks, per frame in this order:
// input -> FixedUpdate and contacts (per fixed step) -> Update -> routines -> tweens ->
// LateUpdate -> render -> end-of-frame routines. Awake runs when the component is added to
// an active object (or when its object first becomes active), OnEnable / OnDisable when it
// starts / stops taking part, Start before its first Update, OnDestroy when it is destroyed
// (only if Awake ran).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Runs the routine's first step now; the routine stops when this component's object is
  // deactivated or destroyed, or when the handle is stopped.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // The type name components register for templates and tools; empty when unregistered.
  virtual const char* typeName() const { return ""; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentRegistry;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
  bool destroying_ = false;
  std::uint8_t passes_ = kAllFramePasses;  // set from the static type where it is known
  std::int64_t order_ = 0;
};

// True while T keeps Component's empty callback; false when T (or a base between) declares
// its own or hides it from this code.
template <class T>
concept KeepsEmptyFixedUpdate = requires {
  requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
concept KeepsEmptyUpdate = requires {
  requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept KeepsEmptyLateUpdate = requires {
  requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};

template <class T>
constexpr std::uint8_t FramePassesOf() {
  return static_cast<std::uint8_t>((KeepsEmptyFixedUpdate<T> ? 0 : kFixedUpdatePass) |
                                   (KeepsEmptyUpdate<T> ? 0 : kUpdatePass) |
                                   (KeepsEmptyLateUpdate<T> ? 0 : kLateUpdatePass));
}

}  // namespace engine

// GameObject is needed by the template members; it includes this header first.
#include "engine/core/game_object.h"
