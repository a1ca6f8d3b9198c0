#pragma once
#include <string>

#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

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
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool startQueued_ = false;
  bool destroying_ = false;
  std::int64_t order_ = 0;
};

}  // namespace engine

// GameObject is needed by the template members; it includes this header first.
#include "engine/core/game_object.h"
