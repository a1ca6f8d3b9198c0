/*
 * Turns a Template into live objects in two passes: one creates inactive objects with their
 * components, the next writes the field values. Setters get a FieldContext whose callbacks go to a
 * Resolver, which turns JSON references into pointers by way of two tables the first pass filled.
 * Both tables follow tpl.nodes: components[i][k] is the live counterpart of
 * nodes[i].components[k], so creation order must not change. Activation is a separate later step
 * that needs the same template and the object list of a successful Build.
 */
#include "engine/resources/template_builder.h"

#include <exception>
#include <string_view>

namespace engine {
namespace {
using nlohmann::json;

const char kRefShape[] = "a reference is {\"ref\": \"Child/Name\"} (\"\" is the root)";

// Keeps references, not copies, so the template and both tables must outlive it. A failed lookup
// returns nullptr with the reason in `why`; the tables must be complete before the first lookup.
class Resolver {
 public:
  Resolver(const Template& tpl, const std::vector<GameObject*>& objects,
           const std::vector<std::vector<Component*>>& components)
      : tpl_(tpl), objects_(objects), components_(components) {}

  GameObject* Object(const json& j, int scope, std::string& why) const {
    if (!j.is_object()) return Fail(why, std::string(kRefShape) + ", got " + j.dump());
    if (j.contains("ref")) {
      if (j.contains("component")) {
        return Fail(why, "an object reference takes no \"component\": " + j.dump());
      }
      const int node = Path(j, scope, why);
      return node < 0 ? nullptr : objects_[static_cast<std::size_t>(node)];
    }
    if (tpl_.internalRefs) {
      // A node with an index names a component, so that form is not taken as an object.
      if (auto it = j.find("node"); it != j.end() && !j.contains("index")) {
        const int node = Index(*it, objects_.size());
        if (node >= 0) return objects_[static_cast<std::size_t>(node)];
      }
      if (auto it = j.find("externalObject"); it != j.end()) {
        const int e = Index(*it, tpl_.externalObjects.size());
        if (e >= 0) {
          GameObject* g = tpl_.externalObjects[static_cast<std::size_t>(e)].get();
          return g ? g : Fail(why, "the referenced object was destroyed");
        }
      }
    }
    return Fail(why, std::string(kRefShape) + ", got " + j.dump());
  }

  Component* ComponentOf(const json& j, int scope, std::string& why) const {
    if (!j.is_object()) return Fail(why, std::string(kRefShape) + ", got " + j.dump());
    if (j.contains("ref")) {
      auto type = j.find("component");
      if (type == j.end() || !type->is_string()) {
        return Fail(why, "a component reference needs \"component\": \"TypeName\": " + j.dump());
      }
      const int node = Path(j, scope, why);
      if (node < 0) return nullptr;
      const auto& declared = tpl_.nodes[static_cast<std::size_t>(node)].components;
      for (std::size_t k = 0; k < declared.size(); ++k) {
        // The first match in declaration order wins: with two components of one type on a node, a
        // path reaches the first. Position k is the same in the live table because Build pushes
        // there in the same order.
        if (declared[k].type->name == type->get_ref<const std::string&>()) {
          return components_[static_cast<std::size_t>(node)][k];
        }
      }
      return Fail(why, "no " + type->get<std::string>() + " on " + j["ref"].dump());
    }
    if (tpl_.internalRefs) {
      auto node = j.find("node");
      auto index = j.find("index");
      if (node != j.end() && index != j.end()) {
        // The component index is checked against that node's own list: {"node": 2, "index": 1}
        // needs at least three nodes and two components on node 2.
        const int n = Index(*node, components_.size());
        if (n >= 0) {
          const auto& list = components_[static_cast<std::size_t>(n)];
          const int k = Index(*index, list.size());
          if (k >= 0) return list[static_cast<std::size_t>(k)];
        }
      }
      if (auto it = j.find("externalComponent"); it != j.end()) {
        const int e = Index(*it, tpl_.externalComponents.size());
        if (e >= 0) {
          Component* c = tpl_.externalComponents[static_cast<std::size_t>(e)].get();
          return c ? c : Fail(why, "the referenced component was destroyed");
        }
      }
    }
    return Fail(why, std::string(kRefShape) + ", got " + j.dump());
  }

 private:
  // The nullptr_t result converts to either pointer type, so both lookups can return it directly;
  // Path uses it for the message and returns -1 itself.
  static std::nullptr_t Fail(std::string& why, std::string message) {
    why = std::move(message);
    return nullptr;
  }

  static int Index(const json& j, std::size_t size) {
    if (!j.is_number_integer()) return -1;
    const long long i = j.get<long long>();
    // The sign is tested before the cast, which would turn a negative number into a huge one. With
    // size 3, 2 is accepted, while 3 and -1 both give -1.
    return i >= 0 && static_cast<std::size_t>(i) < size ? static_cast<int>(i) : -1;
  }

  // Walks child names from the scope node. A name shared by two siblings on the way is
  // refused rather than guessed.
  int Path(const json& j, int scope, std::string& why) const {
    for (const auto& [key, value] : j.items()) {
      if (key != "ref" && key != "component") {
        Fail(why, "unknown key \"" + key + "\" in reference " + j.dump());
        return -1;
      }
    }
    const json& ref = j["ref"];
    if (!ref.is_string()) {
      Fail(why, std::string(kRefShape) + ", got " + j.dump());
      return -1;
    }
    const std::string_view path = ref.get_ref<const std::string&>();
    int node = scope;
    std::size_t start = 0;
    // For "Arm/Hand" the first turn takes "Arm" and moves start to 4, the second finds no slash,
    // takes "Hand" and stops. An empty path skips the loop and yields the scope node.
    while (!path.empty()) {
      const std::size_t slash = path.find('/', start);
      const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
      const std::string_view segment = path.substr(start, end - start);
      // Catches "/Arm", "Arm//Hand" and "Arm/"; in the last, start equals the path length and
      // substr gives an empty view.
      if (segment.empty()) {
        Fail(why, "empty name in reference path " + ref.dump());
        return -1;
      }
      int found = -1;
      for (int child : tpl_.nodes[static_cast<std::size_t>(node)].children) {
        if (tpl_.nodes[static_cast<std::size_t>(child)].name != segment) continue;
        if (found >= 0) {
          Fail(why, "reference path " + ref.dump() + " is ambiguous: two objects named \"" +
                        std::string(segment) + "\"");
          return -1;
        }
        found = child;
      }
      if (found < 0) {
        Fail(why, "no object at reference path " + ref.dump());
        return -1;
      }
      node = found;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return node;
  }

  const Template& tpl_;
  const std::vector<GameObject*>& objects_;
  const std::vector<std::vector<Component*>>& components_;
};

GameObject* Abandon(std::vector<GameObject*>& objects) {
  // Later objects hang below the first, so destroying it takes the tree; the list is emptied so
  // the caller keeps no pointers to it.
  if (!objects.empty()) GameObject::Destroy(objects.front());
  objects.clear();
  return nullptr;
}
}  // namespace

GameObject* TemplateBuilder::Build(const Template& tpl, Scene& scene, Transform* parent,
                                   std::vector<GameObject*>& objects, std::string& error) {
  objects.clear();
  if (tpl.nodes.empty()) {
    error = "the template is empty";
    return nullptr;
  }
  objects.reserve(tpl.nodes.size());
  std::vector<std::vector<Component*>> components(tpl.nodes.size());
  for (std::size_t i = 0; i < tpl.nodes.size(); ++i) {
    const TemplateNode& node = tpl.nodes[i];
    // Parents precede children in the node list, so the parent object is already in `objects`.
    Transform* under =
        node.parent < 0 ? parent : &objects[static_cast<std::size_t>(node.parent)]->transform();
    GameObject* g = scene.CreateInactiveObject(node.name, under);
    objects.push_back(g);
    g->setTag(node.tag);
    g->setLayer(node.layer);
    Transform& t = g->transform();
    t.setLocalPosition(node.position);
    t.setLocalRotation(node.rotation);
    t.setLocalScale(node.scale);
    for (const TemplateComponent& declared : node.components) {
      std::unique_ptr<Component> made = declared.type->create ? declared.type->create() : nullptr;
      if (!made) {
        error = declared.where + ": " + declared.type->name + " could not be created";
        return Abandon(objects);
      }
      Component* c = g->AddComponent(std::move(made));
      // The object is inactive, so this only records the flag.
      if (!declared.enabled) c->setEnabled(false);
      components[i].push_back(c);
    }
  }

  // Built only now, since a field of node 0 may refer to an object or component of the last node.
  const Resolver resolver(tpl, objects, components);
  for (std::size_t i = 0; i < tpl.nodes.size(); ++i) {
    const auto& declaredList = tpl.nodes[i].components;
    for (std::size_t k = 0; k < declaredList.size(); ++k) {
      const TemplateComponent& declared = declaredList[k];
      std::string refWhy;
      FieldContext ctx;
      ctx.resolveObject = [&](const json& j) { return resolver.Object(j, declared.scope, refWhy); };
      ctx.resolveComponent = [&](const json& j) {
        return resolver.ComponentOf(j, declared.scope, refWhy);
      };
      for (const auto& [field, value] : declared.fields) {
        std::string why;
        // Shared by the component's fields through the two callbacks; without the reset, a message
        // from an earlier field could hide the reason for this one.
        refWhy.clear();
        bool ok = false;
        try {
          ok = field->set(*components[i][k], value, ctx, why);
        } catch (const std::exception& e) {
          why = std::string("the value was refused: ") + e.what();
        }
        if (!ok) {
          error =
              declared.where + ".fields." + field->name + ": " + (refWhy.empty() ? why : refWhy);
          return Abandon(objects);
        }
      }
    }
  }
  return objects.front();
}

void TemplateBuilder::Activate(const Template& tpl, const std::vector<GameObject*>& objects,
                               bool activateRoot) {
  // With three objects this visits 2, then 1, and leaves 0, the root, to the next line.
  for (std::size_t i = objects.size(); i-- > 1;) objects[i]->SetActive(tpl.nodes[i].active);
  if (activateRoot && tpl.root().active) objects.front()->SetActive(true);
}

}  // namespace engine
