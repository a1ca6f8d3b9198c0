#pragma once
// A parsed and checked object tree, ready to be copied into a scene any number of times.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

struct TemplateComponent {
  // A copy of the registry entry taken at load time, so re-registering a type never leaves a
  // cached template pointing at replaced field descriptions.
  std::shared_ptr<const ComponentTypeInfo> type;
  bool enabled = true;
  // Field values in the type's declaration order (the order they are set in).
  std::vector<std::pair<const FieldInfo*, nlohmann::json>> fields;
  // Node that {"ref": path} values of this component start from: the root of the template
  // file that declared it, so a nested template keeps its own references.
  int scope = 0;
  // Where the component came from, for error messages ("children[1].components[0]").
  std::string where;
};

struct TemplateNode {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  int parent = -1;
  std::vector<int> children;
  std::vector<TemplateComponent> components;
};

// Returned as shared_ptr<const Template>: a loaded template is never changed after loading,
// so every copy made from it starts from the same description.
struct Template {
  std::string path;
  // Node 0 is the root; every parent comes before its children.
  std::vector<TemplateNode> nodes;
  // Copies of live objects may also refer by node index ({"node": i, "index": k}) and to
  // objects outside the copied tree ({"externalObject": e}, {"externalComponent": e});
  // template files may not.
  bool internalRefs = false;
  std::vector<Ref<GameObject>> externalObjects;
  std::vector<Ref<Component>> externalComponents;

  const TemplateNode& root() const { return nodes.front(); }
};

}  // namespace engine
