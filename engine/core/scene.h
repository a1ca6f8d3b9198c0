#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// Owns the scene objects. Root objects are kept in sibling order; objects marked to survive
// scene changes live under a separate persistent root list.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the engine loop runs.
  static Scene& Active();

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // As CreateObject, but the object starts inactive so that components can be added and
  // configured before any Awake / OnEnable runs.
  GameObject* CreateInactiveObject(std::string name, Transform* parent = nullptr);

  // Destroys every object that does not survive scene changes.
  void Unload();

  const std::vector<Transform*>& roots() const { return roots_; }
  const std::vector<Transform*>& persistentRoots() const { return persistentRoots_; }

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    Walk([&](GameObject& g) {
      if (!found && (includeInactive || g.activeInHierarchy())) found = g.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk([&](GameObject& g) {
      if (includeInactive || g.activeInHierarchy()) {
        for (T* t : g.GetComponents<T>()) out.push_back(t);
      }
    });
    return out;
  }
  std::size_t objectCount() const;

  // Frame passes, driven by Runtime.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void SendApplicationPause(bool paused);
  void FreeDestroyed();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  std::vector<Transform*>& RootList(const GameObject& object);
  void Register(Component& component);
  void QueueStart(Component& component);
  void Graveyard(GameObject* object);
  void Walk(const std::function<void(GameObject&)>& fn) const;
  template <class F>
  void ForEachLive(const std::vector<Component*>& list, F&& fn);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> dead_;
  std::vector<Transform*> roots_;
  std::vector<Transform*> persistentRoots_;
  std::vector<Component*> components_;  // creation order
  // Creation order too, each with only the components whose type has work in that pass.
  std::vector<Component*> fixedUpdates_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Component*> pendingStarts_;
  std::int64_t nextOrder_ = 0;
  std::size_t deadComponents_ = 0;
};

}  // namespace engine
