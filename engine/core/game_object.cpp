/*
 * Runs the lifecycle of scene objects and their components. Attach, Activate, Deactivate and the
 * destroy functions decide which callbacks are due from activeInHierarchy_, awoken_, live_ and
 * destroying_. These flags change before the callback they belong to, because a callback may call
 * back into this code. Destroying runs callbacks and marks things expired, while the scene is told
 * through Graveyard and deadComponents_.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

// Ownership, the back pointer and scene registration come first, so Awake can already use them. On
// an inactive object awoken_ stays false and Activate runs Awake later.
void GameObject::Attach(std::unique_ptr<Component> owned) {
  Component* c = owned.get();
  c->gameObject_ = this;
  components_.push_back(std::move(owned));
  scene_->Register(*c);
  if (activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyed()) {
      c->live_ = true;
      c->OnEnable();
      scene_->QueueStart(*c);
    }
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  OnHierarchyActivityChanged(was);
}

// Enabling an object under an inactive parent gives now == false and wasActive == false, so no
// callback runs. The stored activeSelf_ takes effect when the parent activates and walks its
// children.
void GameObject::OnHierarchyActivityChanged(bool wasActive) {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == wasActive) {
    activeInHierarchy_ = now;
    return;
  }
  if (now) {
    Activate();
  } else {
    Deactivate();
  }
}

// Parents before children, components in order; a callback may change the hierarchy, so
// children are walked from a copy.
void GameObject::Activate() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (!now || activeInHierarchy_ || destroyed()) return;
  activeInHierarchy_ = true;
  // Indexed because a callback may add components and reallocate the vector. One added here is
  // woken by Attach, and its awoken_ and live_ flags then keep this loop from repeating the calls.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!activeInHierarchy_) return;  // Awake deactivated us
    if (c->enabled_ && !c->live_ && !c->destroyed()) {
      c->live_ = true;
      c->OnEnable();
      scene_->QueueStart(*c);
    }
    if (!activeInHierarchy_) return;
  }
  const auto children = transform_.children();
  for (Transform* t : children) {
    // A child that a callback moved to another parent is skipped; one with activeSelf_ false
    // returns from its own Activate.
    if (t->parent() == &transform_) t->gameObject().Activate();
  }
}

void GameObject::Deactivate() {
  if (!activeInHierarchy_) return;
  // Cleared before the callbacks, so within OnDisable StartRoutine is refused and setEnabled only
  // stores its flag.
  activeInHierarchy_ = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
    // Done for disabled components too, since setEnabled(false) leaves their routines running.
    RoutineScheduler::Get().StopAll(c);
  }
  const auto children = transform_.children();
  for (Transform* t : children) {
    if (t->parent() == &transform_) t->gameObject().Deactivate();
  }
}

void GameObject::DestroyTree() {
  if (destroyed()) return;
  const auto children = transform_.children();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed() || c->destroying_) continue;
    c->destroying_ = true;
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
    RoutineScheduler::Get().StopAll(c);
    if (c->awoken_) c->OnDestroy();
  }
  activeInHierarchy_ = false;
  // Expiry waits until all the callbacks above have run. Components destroyed singly before were
  // counted then and are skipped.
  for (auto& c : components_) {
    if (!c->destroyed()) {
      c->ExpireLife();
      scene_->deadComponents_++;
    }
  }
  ExpireLife();
  for (Transform* t : children) t->gameObject().DestroyTree();
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyed()) return;
  // Leave the hierarchy at once so lookups and passes stop seeing the object.
  auto& siblings = object->transform_.SiblingList();
  std::erase(siblings, &object->transform_);
  if (Transform* p = object->transform_.parent_) {
    (void)p;
    object->transform_.parent_ = nullptr;
  }
  object->DestroyTree();
  object->scene_->Graveyard(object);
}

void GameObject::Destroy(Component* component) {
  // destroying_ makes a nested Destroy of the same component, called from OnDisable or OnDestroy,
  // return here.
  if (!component || component->destroyed() || component->destroying_) return;
  component->destroying_ = true;
  if (component->live_) {
    component->live_ = false;
    component->OnDisable();
  }
  RoutineScheduler::Get().StopAll(component);
  if (component->awoken_) component->OnDestroy();
  // The component stays in components_ for now; lookups such as GetComponent skip it through
  // destroyed().
  component->ExpireLife();
  component->gameObject_->scene_->deadComponents_++;
}

void GameObject::KeepAcrossScenes(GameObject* object) {
  if (!object || object->destroyed()) return;
  Transform& t = object->transform_;
  if (t.parent()) t.SetParent(nullptr, true);
  Scene& s = *object->scene_;
  // Erased from both lists before the push, so calling this twice still leaves one persistent
  // entry.
  std::erase(s.roots_, &t);
  std::erase(s.persistentRoots_, &t);
  object->persistent_ = true;
  s.persistentRoots_.push_back(&t);
}

}  // namespace engine
