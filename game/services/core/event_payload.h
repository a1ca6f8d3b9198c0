#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// Declared with their fixed underlying type so the payload can hold them without this
// library depending on the session data model, which defines their values.
enum class SessionState : std::int32_t;
enum class GameElementType : std::int32_t;

// The named values an event carries. Every value keeps its type: reading a key that is absent
// throws std::out_of_range, reading it as another type throws std::invalid_argument, so a
// handler that expects a key its publisher did not supply fails where it reads.
class EventPayload {
 public:
  using Value = std::variant<std::int32_t, float, bool, SessionState, GameElementType>;

  template <class T>
  static constexpr bool kHoldable =
      std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
      std::is_same_v<T, SessionState> || std::is_same_v<T, GameElementType>;

  EventPayload() = default;
  EventPayload(std::initializer_list<std::pair<const std::string, Value>> values)
      : values_(values) {}

  // Stores (or replaces) the value under key. Only the five value types are accepted, so a
  // double or a size_t cannot slip in converted.
  template <class T>
  void Set(std::string key, T value) {
    static_assert(kHoldable<T>,
                  "payload values are int32, float, bool, SessionState or GameElementType");
    values_.insert_or_assign(std::move(key), Value(std::in_place_type<T>, value));
  }

  template <class T>
  T Get(std::string_view key) const {
    static_assert(kHoldable<T>,
                  "payload values are int32, float, bool, SessionState or GameElementType");
    const Value& v = At(key);
    if (const T* typed = std::get_if<T>(&v)) return *typed;
    ThrowWrongType(key, v, TypeName<T>());
  }

  // True and `out` set when key holds a T; otherwise false and `out` unchanged.
  template <class T>
  bool TryGet(std::string_view key, T& out) const {
    static_assert(kHoldable<T>,
                  "payload values are int32, float, bool, SessionState or GameElementType");
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    const T* typed = std::get_if<T>(&it->second);
    if (!typed) return false;
    out = *typed;
    return true;
  }

  template <class T>
  bool Holds(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<T>(it->second);
  }
  bool Contains(std::string_view key) const { return values_.find(key) != values_.end(); }

  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }

  friend bool operator==(const EventPayload&, const EventPayload&) = default;

 private:
  template <class T>
  static const char* TypeName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
    if constexpr (std::is_same_v<T, float>) return "float";
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, SessionState>) return "SessionState";
    if constexpr (std::is_same_v<T, GameElementType>) return "GameElementType";
  }
  const Value& At(std::string_view key) const;
  [[noreturn]] static void ThrowWrongType(std::string_view key, const Value& held,
                                          const char* asked);

  std::map<std::string, Value, std::less<>> values_;
};
