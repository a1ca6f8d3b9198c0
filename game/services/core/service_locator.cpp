/*
 * Keeps one process-wide registry that owns services by type key and drives their start and stop.
 * The map owns the services and answers lookups, while a parallel list of raw pointers remembers
 * registration order, which a hash map cannot give. Registration fills both, Initialize walks the
 * list forwards, and Destroy walks it backwards before Reset empties both.
 */
#include "game/services/core/service_locator.h"

#include <string>
#include <utility>

#include "game/services/core/type_name.h"

namespace {
struct Registry {
  std::unordered_map<std::type_index, std::unique_ptr<IService>> services;
  // Registration order. These pointers borrow from services, so the two members must be filled and
  // emptied together or the list would dangle.
  std::vector<IService*> servicesOrdered;
};

// Built on the first call, so registering does not depend on the static initialization order of
// other source files.
Registry& State() {
  static Registry registry;
  return registry;
}

std::string Describe(std::type_index type) {
  return DemangledTypeName(type.name());
}
}  // namespace

void ServiceLocator::RegisterService(std::type_index type, std::unique_ptr<IService> service) {
  if (!service) {
    throw std::logic_error("ServiceLocator: cannot register a null service as " + Describe(type));
  }
  Registry& r = State();
  // Taken before the move, because service is empty once the map owns the object.
  IService* raw = service.get();
  // try_emplace leaves `service` untouched on a clash, so it is freed here and the first
  // registration stays.
  if (!r.services.try_emplace(type, std::move(service)).second) {
    throw std::logic_error("ServiceLocator: a service is already registered as " + Describe(type));
  }
  r.servicesOrdered.push_back(raw);
}

IService& ServiceLocator::Find(const std::type_info& type) {
  Registry& r = State();
  const auto it = r.services.find(std::type_index(type));
  if (it == r.services.end()) {
    throw std::logic_error("ServiceLocator: no service is registered as " +
                           DemangledTypeName(type));
  }
  return *it->second;
}

bool ServiceLocator::Contains(const std::type_info& type) {
  return State().services.contains(std::type_index(type));
}

void ServiceLocator::ThrowWrongType(const std::type_info& asked, const IService& found) {
  // found refers to a polymorphic type, so typeid names the object's real class, not IService.
  throw std::logic_error("ServiceLocator: the service registered as " + DemangledTypeName(asked) +
                         " is a " + DemangledTypeName(typeid(found)) + ", which is not a " +
                         DemangledTypeName(asked));
}

void ServiceLocator::Initialize() {
  Registry& r = State();
  // By index: an OnInit may register further services, which reallocates the list.
  for (std::size_t i = 0; i < r.servicesOrdered.size(); ++i) r.servicesOrdered[i]->OnInit();
}

void ServiceLocator::Destroy() {
  Registry& r = State();
  // Walks a copy, because an OnDestroy that registers a service would grow the list and invalidate
  // the iterators. Services registered as A, B, C are stopped as C, B, A.
  const std::vector<IService*> ordered = r.servicesOrdered;
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) (*it)->OnDestroy();
  Reset();
}

void ServiceLocator::Reset() {
  Registry& r = State();
  r.servicesOrdered.clear();
  // Moved out first so a service destructor that touches the registry sees it empty.
  auto services = std::move(r.services);
  // A moved-from map has unspecified content, so it is cleared explicitly. The services are freed
  // when the local map goes out of scope, after both members are empty.
  r.services.clear();
}

std::size_t ServiceLocator::count() {
  return State().servicesOrdered.size();
}
