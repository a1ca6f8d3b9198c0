#pragma once
#include <string>
#include <typeinfo>

// Readable names of C++ types for diagnostics and log prefixes.
std::string DemangledTypeName(const char* mangledName);
inline std::string DemangledTypeName(const std::type_info& type) {
  return DemangledTypeName(type.name());
}
// The class name without namespaces or template arguments ("ns::Foo<int>" -> "Foo").
std::string SimpleTypeName(const std::type_info& type);

// Cached per type: the log prefix asks for it on every written line.
template <class T>
const std::string& SimpleTypeNameOf() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name;
}
