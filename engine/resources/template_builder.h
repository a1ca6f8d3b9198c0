#pragma once
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/resources/template.h"

namespace engine {

// Makes live objects from a Template in two steps, so components see their field values
// (references included) before any Awake / OnEnable runs.
class TemplateBuilder {
 public:
  // Creates the whole tree inactive under `parent` (a root object when null), adds every
  // component, then sets every field once all objects and components exist, so references
  // resolve to this copy's own objects. `objects` receives the objects in node order. On a
  // refused value the partial tree is destroyed (no callback has run on it) and nullptr
  // returned with `error` set.
  static GameObject* Build(const Template& tpl, Scene& scene, Transform* parent,
                           std::vector<GameObject*>& objects, std::string& error);

  // Applies the active flags, children first while the root is still inactive, then the
  // root (unless `activateRoot` is false, which leaves the copy inactive for the caller), so
  // Awake / OnEnable run once, in hierarchy order.
  static void Activate(const Template& tpl, const std::vector<GameObject*>& objects,
                       bool activateRoot);
};

}  // namespace engine
