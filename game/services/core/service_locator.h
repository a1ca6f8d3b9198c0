#pragma once
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "game/services/core/i_service.h"

// Class-wide registry of the run's services, keyed by the concrete type named at
// registration. It owns the services. Misuse (a second registration under one type, a lookup
// of a type that was never registered, or of the wrong type) is a programming error and
// throws std::logic_error; the first registration stays as it was.
class ServiceLocator {
 public:
  ServiceLocator() = delete;

  // Registers under T, the type named at the call (normally the concrete class).
  template <class T>
  static T& RegisterService(std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<IService, T>, "services implement IService");
    T* raw = service.get();
    RegisterService(std::type_index(typeid(T)), std::unique_ptr<IService>(std::move(service)));
    return *raw;
  }
  // The same with an explicit key.
  static void RegisterService(std::type_index type, std::unique_ptr<IService> service);

  template <class T>
  static T& GetService() {
    IService& service = Find(typeid(T));
    if (auto* typed = dynamic_cast<T*>(&service)) return *typed;
    ThrowWrongType(typeid(T), service);
  }
  template <class T>
  static bool HasService() {
    return Contains(typeid(T));
  }

  // OnInit on every service, first registered first. A service registered by an OnInit is
  // initialized in the same call, after the ones before it.
  static void Initialize();
  // OnDestroy on every service, last registered first; then forgets (and frees) them all.
  static void Destroy();
  // Forgets every service without calling OnDestroy; for tests, which share one process.
  static void Reset();

  static std::size_t count();

 private:
  static IService& Find(const std::type_info& type);
  static bool Contains(const std::type_info& type);
  [[noreturn]] static void ThrowWrongType(const std::type_info& asked, const IService& found);
};
