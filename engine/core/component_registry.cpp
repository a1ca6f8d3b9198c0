/*
 * Stores component types by name and answers lookups by text name or by a live component's runtime
 * type.
 */
#include "engine/core/component_registry.h"

namespace engine {

const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

ComponentTypeInfo& ComponentRegistry::Add(std::string name,
                                          std::function<std::unique_ptr<Component>()> create) {
  ComponentTypeInfo info;
  info.name = name;
  info.create = std::move(create);
  // Assigning to the slot discards the fields of an earlier registration. Map nodes do not move,
  // so the returned reference, which a Builder keeps as a pointer, stays valid while other types
  // are added.
  auto& slot = types_[name];
  slot = std::move(info);
  return slot;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(const Component& component) const {
  // typeid on the reference gives the most derived type, so a Component& still finds its own
  // entry.
  auto it = names_.find(std::type_index(typeid(component)));
  if (it != names_.end()) return it->second;
  const char* own = component.typeName();
  return own && *own ? own : "?";
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
