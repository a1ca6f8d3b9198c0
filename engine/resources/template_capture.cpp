/*
 * Describes a live object tree as a Template in three stages: nodes, then components, then field
 * values. The first two stages fill nodeOf and componentAt, which the field getters consult
 * through a FieldWriteContext to turn live pointers into JSON references. Those references use
 * node, index and external forms, which the builder's resolver accepts because internalRefs is set
 * here. Types come from the registry by matching the dynamic type of each component, with results
 * cached for the run.
 */
#include "engine/resources/template_capture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <typeindex>

namespace engine {
namespace {
using nlohmann::json;

std::string TypeLabel(const Component& c) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : typeid(c).name();
  // __cxa_demangle allocates with malloc, so free is the match; on failure it returns null, which
  // free accepts.
  std::free(demangled);
  return out;
}

// Registered type of a live component by its dynamic type: the name it reports first (one
// probe), then every registered type, since a subclass may inherit its base's typeName().
class TypeFinder {
 public:
  std::shared_ptr<const ComponentTypeInfo> Find(const Component& c) {
    const std::type_index wanted(typeid(c));
    if (auto it = byType_.find(wanted); it != byType_.end()) return it->second;
    std::shared_ptr<const ComponentTypeInfo> found;
    if (const ComponentTypeInfo* info = ComponentRegistry::Get().Find(c.typeName())) {
      if (Matches(*info, wanted)) found = std::make_shared<const ComponentTypeInfo>(*info);
    }
    if (!found) {
      for (const std::string& name : ComponentRegistry::Get().TypeNames()) {
        const ComponentTypeInfo* info = ComponentRegistry::Get().Find(name);
        if (info && Matches(*info, wanted)) {
          found = std::make_shared<const ComponentTypeInfo>(*info);
          break;
        }
      }
    }
    // A failed search is cached as null too, so an unregistered type is probed against the whole
    // registry once per capture.
    byType_.emplace(wanted, found);
    return found;
  }

 private:
  // Compares the type of a throwaway instance, so create functions and constructors run during a
  // capture; an entry without create cannot match.
  static bool Matches(const ComponentTypeInfo& info, const std::type_index& wanted) {
    if (!info.create) return false;
    std::unique_ptr<Component> probe = info.create();
    return probe && std::type_index(typeid(*probe)) == wanted;
  }
  std::map<std::type_index, std::shared_ptr<const ComponentTypeInfo>> byType_;
};
}  // namespace

std::shared_ptr<Template> TemplateCapture::Capture(const GameObject& original, bool worldPose,
                                                   std::vector<std::string>& skipped,
                                                   std::string& error) {
  auto tpl = std::make_shared<Template>();
  tpl->path = original.name();
  tpl->internalRefs = true;

  // Nodes in hierarchy order, parents first.
  std::vector<const GameObject*> objects;
  std::map<const GameObject*, int> nodeOf;
  std::vector<std::pair<const GameObject*, int>> stack{{&original, -1}};
  while (!stack.empty()) {
    auto [g, parent] = stack.back();
    stack.pop_back();
    const int index = static_cast<int>(tpl->nodes.size());
    nodeOf[g] = index;
    objects.push_back(g);
    TemplateNode node;
    node.name = g->name();
    node.tag = g->tag();
    node.layer = g->layer();
    node.active = g->activeSelf();
    const Transform& t = g->transform();
    node.position = worldPose && parent < 0 ? t.position() : t.localPosition();
    node.rotation = worldPose && parent < 0 ? t.rotation() : t.localRotation();
    node.scale = t.localScale();
    node.parent = parent;
    tpl->nodes.push_back(std::move(node));
    if (parent >= 0) tpl->nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    const auto& children = t.children();
    // Pushed in reverse so the first child is popped first. A root with children A and B, where A
    // has child A1, is numbered root 0, A 1, A1 2, B 3.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.emplace_back(&(*it)->gameObject(), index);
    }
  }

  // Which live components the copy will have, by node and position.
  TypeFinder types;
  std::map<const Component*, std::pair<int, int>> componentAt;
  std::vector<std::vector<const Component*>> captured(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    for (const auto& owned : objects[i]->components()) {
      const Component* c = owned.get();
      if (c->destroyed()) continue;
      auto type = types.Find(*c);
      if (!type) {
        skipped.push_back(TypeLabel(*c));
        continue;
      }
      TemplateComponent declared;
      declared.type = std::move(type);
      declared.enabled = c->enabled();
      declared.where = "\"" + objects[i]->name() + "\"." + declared.type->name;
      // The position counts captured components only: of live A, an unregistered one and B, A gets
      // 0 and B gets 1. This must match the order of nodes[i].components, which the builder
      // follows.
      componentAt[c] = {static_cast<int>(i), static_cast<int>(captured[i].size())};
      captured[i].push_back(c);
      tpl->nodes[i].components.push_back(std::move(declared));
    }
  }

  FieldWriteContext refs;
  refs.objectRef = [&](const GameObject* g) -> json {
    if (!g || g->destroyed()) return nullptr;
    if (auto it = nodeOf.find(g); it != nodeOf.end()) return {{"node", it->second}};
    // Each mention adds its own entry, and the reference stores that entry's index, starting from
    // 0.
    tpl->externalObjects.emplace_back(const_cast<GameObject*>(g));
    return {{"externalObject", tpl->externalObjects.size() - 1}};
  };
  refs.componentRef = [&](const Component* c) -> json {
    if (!c || c->destroyed()) return nullptr;
    if (auto it = componentAt.find(c); it != componentAt.end()) {
      return {{"node", it->second.first}, {"index", it->second.second}};
    }
    // A component of the copied tree that is not copied has no counterpart.
    if (nodeOf.count(&c->gameObject())) return nullptr;
    tpl->externalComponents.emplace_back(const_cast<Component*>(c));
    return {{"externalComponent", tpl->externalComponents.size() - 1}};
  };
  // Waits until componentAt is complete, since a field on the first object may point to a
  // component of the last.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    for (std::size_t k = 0; k < captured[i].size(); ++k) {
      TemplateComponent& declared = tpl->nodes[i].components[k];
      for (const FieldInfo& field : declared.type->fields) {
        // Listed and left out, so the builder sets nothing for it and the copy keeps the value its
        // component was created with.
        if (!field.getRef && !field.get) {
          skipped.push_back(declared.type->name + "." + field.name + " (field cannot be read)");
          continue;
        }
        try {
          // The field pointer leads into declared.type, which the same TemplateComponent keeps
          // alive. getRef goes first because it receives `refs`.
          declared.fields.emplace_back(&field, field.getRef ? field.getRef(*captured[i][k], refs)
                                                            : field.get(*captured[i][k]));
        } catch (const std::exception& e) {
          error = declared.where + ".fields." + field.name + ": cannot be read: " + e.what();
          return nullptr;
        }
      }
    }
  }
  return tpl;
}

}  // namespace engine
