#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

template <class Signature>
class Callback;

// A callable bound to a target object and a method (or to a free function). Two callbacks
// are equal when target and method are equal, so a listener can be removed with a freshly
// built callback of the same object and method.
template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;

  // Free function: identity is the function's address.
  Callback(R (*fn)(Args...)) : target_(nullptr), type_(typeid(fn)), fn_(fn) {  // NOLINT
    std::memcpy(method_.data(), &fn, sizeof(fn));
  }

  template <class T>
  Callback(T* target, R (T::*method)(Args...))
      : target_(target), type_(typeid(method)),
        fn_([target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); }) {
    static_assert(sizeof(method) <= sizeof(Method));
    std::memcpy(method_.data(), &method, sizeof(method));
  }

  template <class T>
  Callback(const T* target, R (T::*method)(Args...) const)
      : target_(target), type_(typeid(method)),
        fn_([target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); }) {
    static_assert(sizeof(method) <= sizeof(Method));
    std::memcpy(method_.data(), &method, sizeof(method));
  }

  // Any callable, identified by (target, key): callers pick a key that names the action.
  template <class F>
  static Callback Keyed(const void* target, int key, F&& fn) {
    Callback c;
    c.target_ = target;
    c.type_ = typeid(F);
    std::memcpy(c.method_.data(), &key, sizeof(key));
    c.fn_ = std::forward<F>(fn);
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
    c.fn_ = std::forward<F>(fn);
    return c;
  }

  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  const void* target() const { return target_; }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.target_ == b.target_ && a.type_ == b.type_ && a.method_ == b.method_;
  }

 private:
  using Method = std::array<unsigned char, 2 * sizeof(void*)>;
  const void* target_ = nullptr;
  std::type_index type_ = typeid(void);
  Method method_{};
  std::function<R(Args...)> fn_;
};

using Action = Callback<void()>;

}  // namespace engine
