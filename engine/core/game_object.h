#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;

// A scene object: a transform, a name, a tag, a layer, an active flag and components.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer;
    if (std::uint8_t* flag = transform_.changeFlag()) *flag |= Transform::kLayerChanged;
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->passes_ = FramePassesOf<T>();
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds an already built component (templates build components by type name).
  Component* AddComponent(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    CollectOwn(out);
    return out;
  }
  // Depth first, parents before children, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children()) {
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its parent, up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy_) continue;
      if (T* found = g.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy_) continue;
      g.CollectOwn(out);
    }
    return out;
  }

  // Destroys the object and its descendants now (callbacks run, it leaves the hierarchy);
  // memory is freed at the end of the frame, so pointers held during a pass stay valid.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Moves a root object under the scene's persistent root so it survives scene changes.
  static void KeepAcrossScenes(GameObject* object);
  bool persistent() const { return persistent_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void OnHierarchyActivityChanged(bool wasActive);
  void RefreshActivity();
  void Activate();
  void Deactivate();
  void DestroyTree();

  template <class T>
  void CollectOwn(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    CollectOwn(out);
    for (Transform* c : transform_.children())
      c->gameObject().CollectInChildren(out, includeInactive);
  }

  Scene* scene_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  std::size_t sceneIndex_ = 0;  // slot in the scene's object list, for O(1) removal
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
