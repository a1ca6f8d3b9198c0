#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of scene objects and components: a name, an instance id and a life token that
// non-owning handles watch.
class Object {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::int64_t instanceId() const { return id_; }
  bool destroyed() const { return !life_; }
  std::weak_ptr<const void> lifeToken() const { return life_; }

 protected:
  void ExpireLife() { life_.reset(); }

 private:
  std::int64_t id_;
  std::shared_ptr<const void> life_;
};

// A non-owning handle that knows when its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) : ptr_(object), life_(object ? object->lifeToken() : std::weak_ptr<const void>{}) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->lifeToken() : std::weak_ptr<const void>{}) {}  // NOLINT

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  // The raw address even after destruction, for identity checks only.
  const T* address() const { return ptr_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
