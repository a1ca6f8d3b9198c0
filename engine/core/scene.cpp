/*
 * Owns the game objects and calls their components in passes. A component is registered in the
 * lists of the passes it asks for, and the update passes skip it until RunPendingStarts has called
 * its Start. Destruction has two stages: Graveyard moves ownership of a subtree to dead_, and
 * FreeDestroyed deletes it later, so raw pointers held by a running pass stay readable.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <functional>

#include "engine/core/runtime.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
  // Tear down without callbacks into half-destroyed objects: mark everything dead first.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->ExpireLife();
    o->ExpireLife();
  }
  objects_.clear();
  dead_.clear();
}

Scene& Scene::Active() {
  return Runtime::Get().scene();
}

std::vector<Transform*>& Scene::RootList(const GameObject& object) {
  return object.persistent_ ? persistentRoots_ : roots_;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* g = owned.get();
  // The object knows its slot in objects_, which lets Graveyard take it out without a search.
  g->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    g->transform_.parent_ = parent;
    parent->children_.push_back(&g->transform_);
    g->persistent_ = parent->gameObject().persistent_;
    g->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  } else {
    // A child is left out of the roots because Walk reaches it through its parent and would
    // otherwise visit it twice.
    roots_.push_back(&g->transform_);
  }
  return g;
}

GameObject* Scene::CreateInactiveObject(std::string name, Transform* parent) {
  GameObject* g = CreateObject(std::move(name), parent);
  g->activeSelf_ = false;
  g->activeInHierarchy_ = false;
  return g;
}

void Scene::Register(Component& c) {
  // Rises with each registration; RunPendingStarts sorts a batch by it, so older components start
  // first.
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  if (c.passes_ & kFixedUpdatePass) fixedUpdates_.push_back(&c);
  if (c.passes_ & kUpdatePass) updates_.push_back(&c);
  if (c.passes_ & kLateUpdatePass) lateUpdates_.push_back(&c);
}

void Scene::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(&c);
}

void Scene::Graveyard(GameObject* object) {
  // Move the whole subtree's ownership to the dead list; freed at the end of the frame.
  std::vector<GameObject*> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.push_back(g);
    for (Transform* t : g->transform_.children()) collect(&t->gameObject());
  };
  collect(object);
  for (GameObject* g : subtree) {
    const std::size_t i = g->sceneIndex_;
    // An object already moved to dead_ no longer sits at its index and is skipped.
    if (i >= objects_.size() || objects_[i].get() != g) continue;
    dead_.push_back(std::move(objects_[i]));
    // The last object fills the gap, so removal takes constant time but changes the order: taking
    // slot 1 of 5 moves the object from slot 4 there, sets its index to 1 and leaves 4 objects.
    if (i + 1 != objects_.size()) {
      objects_[i] = std::move(objects_.back());
      objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
  }
}

void Scene::Unload() {
  // Detach the whole root list first: removing roots one by one would be quadratic.
  const auto roots = std::move(roots_);
  roots_.clear();
  // Persistent roots are kept in the other list and are not touched here.
  for (Transform* t : roots) GameObject::Destroy(&t->gameObject());
}

// Visits a parent before its children, with the persistent roots last. fn must not change the
// lists being walked.
void Scene::Walk(const std::function<void(GameObject&)>& fn) const {
  std::function<void(Transform*)> visit = [&](Transform* t) {
    fn(t->gameObject());
    for (Transform* c : t->children()) visit(c);
  };
  for (Transform* t : roots_) visit(t);
  for (Transform* t : persistentRoots_) visit(t);
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  Walk([&](GameObject& g) {
    // The walk does not stop early; testing found keeps the first match.
    if (!found && g.activeInHierarchy() && g.name() == name) found = &g;
  });
  return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  Walk([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && g.tag() == tag) found = &g;
  });
  return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  Walk([&](GameObject& g) {
    if (g.activeInHierarchy() && g.tag() == tag) out.push_back(&g);
  });
  return out;
}

std::size_t Scene::objectCount() const {
  return objects_.size();
}

// The flags are read just before each call, so a component that an earlier one disabled or
// destroyed in this pass is skipped. Indexing survives a reallocation of the list, where iterators
// would not.
template <class F>
void Scene::ForEachLive(const std::vector<Component*>& list, F&& fn) {
  // Components added during the pass wait for the next one; the list may grow meanwhile.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->destroyed() || !c->live_ || !c->started_) continue;
    fn(*c);
  }
}

void Scene::RunPendingStarts() {
  // A Start may queue further components; they run in new batches until none are left.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    std::sort(batch.begin(), batch.end(),
              [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : batch) {
      // Cleared even when Start is not called, or QueueStart would refuse the component later.
      c->startQueued_ = false;
      if (c->destroyed() || c->started_) continue;
      if (!c->live_) continue;  // re-queued when enabled again
      // Set before the call, so QueueStart ignores a component that is inside its own Start.
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunFixedUpdate() {
  ForEachLive(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
  ForEachLive(updates_, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
  ForEachLive(lateUpdates_, [](Component& c) { c.LateUpdate(); });
}

void Scene::SendApplicationPause(bool paused) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed() && c->live_) c->OnApplicationPause(paused);
  }
}

void Scene::FreeDestroyed() {
  if (deadComponents_ > 0) {
    const auto dead = [](Component* c) { return c->destroyed(); };
    // The lists are purged while the components still exist, since the test reads the component
    // itself.
    std::erase_if(components_, dead);
    std::erase_if(fixedUpdates_, dead);
    std::erase_if(updates_, dead);
    std::erase_if(lateUpdates_, dead);
    std::erase_if(pendingStarts_, dead);
    deadComponents_ = 0;
    // Destroyed components on live objects are removed from their owners.
    for (auto& o : objects_) {
      std::erase_if(o->components_,
                    [](const std::unique_ptr<Component>& c) { return c->destroyed(); });
    }
  }
  dead_.clear();
}

}  // namespace engine
