#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

template <class Signature>
class Callback;

// A callable bound to a target object and a method (or to a free function). Two callbacks
// are equal when target and method are equal, so a listener can be removed with a freshly
// built callback of the same object and method.
// Copies never allocate (bound methods and free functions are stored inline, other callables
// are shared), so listener lists can be copied before every pass.
template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;

  // Free function: identity is the function's address.
  Callback(R (*fn)(Args...)) : target_(nullptr), type_(typeid(fn)) {  // NOLINT
    std::memcpy(method_.data(), &fn, sizeof(fn));
    if (fn) invoke_ = &InvokeFree;
  }

  template <class T>
  Callback(T* target, R (T::*method)(Args...)) : target_(target), type_(typeid(method)) {
    static_assert(sizeof(method) <= sizeof(Method));
    std::memcpy(method_.data(), &method, sizeof(method));
    invoke_ = &InvokeMethod<T, R (T::*)(Args...)>;
  }

  template <class T>
  Callback(const T* target, R (T::*method)(Args...) const)
      : target_(target), type_(typeid(method)) {
    static_assert(sizeof(method) <= sizeof(Method));
    std::memcpy(method_.data(), &method, sizeof(method));
    invoke_ = &InvokeMethod<const T, R (T::*)(Args...) const>;
  }

  // Any callable, identified by (target, key): callers pick a key that names the action.
  template <class F>
  static Callback Keyed(const void* target, int key, F&& fn) {
    Callback c;
    c.target_ = target;
    c.type_ = typeid(F);
    std::memcpy(c.method_.data(), &key, sizeof(key));
    c.Hold(std::forward<F>(fn));
    return c;
  }

  // An anonymous callable: equal only to copies of itself.
  template <class F>
  static Callback Lambda(F&& fn) {
    static int counter = 0;
    Callback c;
    c.type_ = typeid(F);
    int id = ++counter;
    std::memcpy(c.method_.data(), &id, sizeof(id));
    c.Hold(std::forward<F>(fn));
    return c;
  }

  R operator()(Args... args) const { return invoke_(*this, std::forward<Args>(args)...); }
  explicit operator bool() const { return invoke_ != nullptr; }
  const void* target() const { return target_; }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.target_ == b.target_ && a.type_ == b.type_ && a.method_ == b.method_;
  }

 private:
  using Method = std::array<unsigned char, 2 * sizeof(void*)>;
  using Held = std::function<R(Args...)>;

  template <class F>
  void Hold(F&& fn) {
    auto held = std::make_shared<const Held>(std::forward<F>(fn));
    if (!*held) return;
    held_ = std::move(held);
    invoke_ = &InvokeHeld;
  }
  static R InvokeFree(const Callback& c, Args... args) {
    R (*fn)(Args...) = nullptr;
    std::memcpy(&fn, c.method_.data(), sizeof(fn));
    return fn(std::forward<Args>(args)...);
  }
  template <class T, class M>
  static R InvokeMethod(const Callback& c, Args... args) {
    M method;
    std::memcpy(&method, c.method_.data(), sizeof(method));
    T* target = static_cast<T*>(const_cast<void*>(c.target_));
    return (target->*method)(std::forward<Args>(args)...);
  }
  static R InvokeHeld(const Callback& c, Args... args) {
    return (*c.held_)(std::forward<Args>(args)...);
  }

  const void* target_ = nullptr;
  std::type_index type_ = typeid(void);
  Method method_{};
  R (*invoke_)(const Callback&, Args...) = nullptr;
  std::shared_ptr<const Held> held_;
};

using Action = Callback<void()>;

}  // namespace engine
