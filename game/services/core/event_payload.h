#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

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
  EventPayload(std::initializer_list<std::pair<const std::string, Value>> values) {
    for (const auto& [key, value] : values) Put(key, value);
  }

  // Stores (or replaces) the value under key. Only the five value types are accepted, so a
  // double or a size_t cannot slip in converted.
  template <class T>
  void Set(std::string key, T value) {
    static_assert(kHoldable<T>,
                  "payload values are int32, float, bool, SessionState or GameElementType");
    Put(std::move(key), Value(std::in_place_type<T>, value));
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
    const Entry* e = Find(key);
    if (!e) return false;
    const T* typed = std::get_if<T>(&e->value);
    if (!typed) return false;
    out = *typed;
    return true;
  }

  template <class T>
  bool Holds(std::string_view key) const {
    const Entry* e = Find(key);
    return e && std::holds_alternative<T>(e->value);
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  std::size_t size() const { return count_ + more_.size(); }
  bool empty() const { return size() == 0; }

  // The same keys with the same values, in any order.
  friend bool operator==(const EventPayload& a, const EventPayload& b);

 private:
  template <class T>
  static const char* TypeName() {
    if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
    if constexpr (std::is_same_v<T, float>) return "float";
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, SessionState>) return "SessionState";
    if constexpr (std::is_same_v<T, GameElementType>) return "GameElementType";
  }
  // A payload is built for every publication, some every frame: the first few values are
  // kept inline, so building one allocates nothing (short keys stay in the strings too).
  struct Entry {
    std::string key;
    Value value;
  };
  static constexpr std::size_t kInline = 4;
  void Put(std::string key, Value value);
  const Entry* Find(std::string_view key) const;
  const Value& At(std::string_view key) const;
  [[noreturn]] static void ThrowWrongType(std::string_view key, const Value& held,
                                          const char* asked);

  std::array<Entry, kInline> inline_{};
  std::size_t count_ = 0;    // used entries of inline_
  std::vector<Entry> more_;  // past kInline
};
