#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/json_values.h"

namespace engine {

// Resolves references inside one template instance: {"ref": "Child/Hand"} names an object by
// its path from the template root ("" is the root); {"ref": "...", "component": "Type"} a
// component on it.
struct FieldContext {
  std::function<GameObject*(const nlohmann::json&)> resolveObject;
  std::function<Component*(const nlohmann::json&)> resolveComponent;
};

// Names the targets of reference fields when live objects are copied (engine/resources);
// each function returns the template value for a target, or null when it has none.
struct FieldWriteContext {
  std::function<nlohmann::json(const GameObject*)> objectRef;
  std::function<nlohmann::json(const Component*)> componentRef;
};

// An editor-set field of a registered component type.
struct FieldInfo {
  std::string name;
  std::string kind;  // "float", "int", "bool", "text", "vec2", "vec3", "vec4", "color", "object",
                     // "component", "list", "enum", ...
  // Reads a JSON value into the component; false with `error` set when the value does not fit.
  std::function<bool(Component&, const nlohmann::json&, const FieldContext&, std::string& error)>
      set;
  // Writes the current value (references are written as null).
  std::function<nlohmann::json(const Component&)> get;
  // Reference fields only: writes the current targets through the context.
  std::function<nlohmann::json(const Component&, const FieldWriteContext&)> getRef = {};
};

struct ComponentTypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

// Component types by name, with their editor-set fields. Each module registers its types once
// from an explicit Register...Components() function (static registration would be dropped by
// the linker for types that only content names).
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T>
  class Builder;

  // Registers (or re-registers, replacing) a type. Returns a builder for its fields.
  template <class T>
  Builder<T> Register(std::string name);

  const ComponentTypeInfo* Find(std::string_view name) const;
  std::vector<std::string> TypeNames() const;
  // The registered name of a component's type (the first one registered for it); for an
  // unregistered type its own typeName(), or "?".
  std::string NameOf(const Component& component) const;

 private:
  ComponentTypeInfo& Add(std::string name, std::function<std::unique_ptr<Component>()> create);
  std::map<std::string, ComponentTypeInfo, std::less<>> types_;
  std::map<std::type_index, std::string> names_;
};

template <class T>
class ComponentRegistry::Builder {
 public:
  explicit Builder(ComponentTypeInfo& info) : info_(&info) {}

  // A plain value member: float, int, bool, std::string, Vec2/3/4, Quat, enums (as integers
  // or, with EnumNames, as texts), std::vector of those.
  template <class V>
  Builder& Field(std::string name, V T::*member, std::string kind = "") {
    FieldInfo f;
    f.name = name;
    f.kind = kind.empty() ? json_values::KindOf<V>() : kind;
    f.set = [member](Component& c, const nlohmann::json& j, const FieldContext&,
                     std::string& error) {
      return json_values::Read(j, static_cast<T&>(c).*member, error);
    };
    f.get = [member](const Component& c) {
      return json_values::Write(static_cast<const T&>(c).*member);
    };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // A reference to an object of the same template (GameObject*), to its transform
  // (Transform*, written as the object's reference) or to a component on one (Component
  // subclass pointer).
  template <class P>
  Builder& Ref(std::string name, P* T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = std::is_same_v<P, GameObject>  ? "object"
             : std::is_same_v<P, Transform> ? "transform"
                                            : "component";
    f.set = [member](Component& c, const nlohmann::json& j, const FieldContext& ctx,
                     std::string& error) {
      return ReadRef(j, ctx, static_cast<T&>(c).*member, error);
    };
    f.get = [](const Component&) { return nlohmann::json(); };
    f.getRef = [member](const Component& c, const FieldWriteContext& ctx) {
      return WriteRef(static_cast<const T&>(c).*member, ctx);
    };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // A list of references.
  template <class P>
  Builder& RefList(std::string name, std::vector<P*> T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = "list";
    f.set = [member](Component& c, const nlohmann::json& j, const FieldContext& ctx,
                     std::string& error) {
      if (!j.is_array()) {
        error = "expected a list of references";
        return false;
      }
      std::vector<P*> out;
      for (const auto& item : j) {
        P* p = nullptr;
        if (!ReadRef(item, ctx, p, error)) return false;
        out.push_back(p);
      }
      static_cast<T&>(c).*member = std::move(out);
      return true;
    };
    f.get = [](const Component&) { return nlohmann::json::array(); };
    f.getRef = [member](const Component& c, const FieldWriteContext& ctx) {
      nlohmann::json out = nlohmann::json::array();
      for (const P* p : static_cast<const T&>(c).*member) out.push_back(WriteRef(p, ctx));
      return out;
    };
    info_->fields.push_back(std::move(f));
    return *this;
  }

  // Any field with custom reading and writing.
  Builder& Custom(FieldInfo field) {
    info_->fields.push_back(std::move(field));
    return *this;
  }

 private:
  template <class P>
  static nlohmann::json WriteRef(const P* p, const FieldWriteContext& ctx) {
    if (!p) return nlohmann::json();
    if constexpr (std::is_same_v<P, GameObject>) {
      return ctx.objectRef ? ctx.objectRef(p) : nlohmann::json();
    } else if constexpr (std::is_same_v<P, Transform>) {
      return ctx.objectRef ? ctx.objectRef(&p->gameObject()) : nlohmann::json();
    } else {
      return ctx.componentRef ? ctx.componentRef(p) : nlohmann::json();
    }
  }
  template <class P>
  static bool ReadRef(const nlohmann::json& j, const FieldContext& ctx, P*& out,
                      std::string& error) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if constexpr (std::is_same_v<P, GameObject>) {
      GameObject* g = ctx.resolveObject ? ctx.resolveObject(j) : nullptr;
      if (!g) {
        error = "unresolved object reference " + j.dump();
        return false;
      }
      out = g;
    } else if constexpr (std::is_same_v<P, Transform>) {
      GameObject* g = ctx.resolveObject ? ctx.resolveObject(j) : nullptr;
      if (!g) {
        error = "unresolved transform reference " + j.dump();
        return false;
      }
      out = &g->transform();
    } else {
      Component* c = ctx.resolveComponent ? ctx.resolveComponent(j) : nullptr;
      P* typed = dynamic_cast<P*>(c);
      if (!typed) {
        error = "unresolved component reference " + j.dump();
        return false;
      }
      out = typed;
    }
    return true;
  }
  ComponentTypeInfo* info_;
};

template <class T>
ComponentRegistry::Builder<T> ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(std::is_default_constructible_v<T>,
                "registered components need a default constructor");
  names_.try_emplace(std::type_index(typeid(T)), name);
  return Builder<T>(Add(std::move(name), [] {
    auto made = std::unique_ptr<Component>(new T());
    made->passes_ = FramePassesOf<T>();
    return made;
  }));
}

}  // namespace engine
