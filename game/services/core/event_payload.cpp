/*
 * Looks up, stores and compares the named values of a payload. Put fills the inline array first
 * and spills later keys into the vector, and Find searches the two in that order. Because Put
 * overwrites the value of a key it already finds, keys stay unique, which the comparison relies
 * on.
 */
#include "game/services/core/event_payload.h"

namespace {
const char* HeldTypeName(const EventPayload::Value& v) {
  // Indexed by the variant's index(), so the order must match the alternatives of Value.
  static constexpr const char* kNames[] = {"int32", "float", "bool", "SessionState",
                                           "GameElementType"};
  return kNames[v.index()];
}
}  // namespace

const EventPayload::Entry* EventPayload::Find(std::string_view key) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (inline_[i].key == key) return &inline_[i];
  }
  for (const Entry& e : more_) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

void EventPayload::Put(std::string key, Value value) {
  if (const Entry* found = Find(key)) {
    // Find returns a const entry, but Put is non-const, so the cast only restores write access.
    const_cast<Entry*>(found)->value = value;
  } else if (count_ < kInline) {
    inline_[count_++] = Entry{std::move(key), value};
  } else {
    more_.push_back(Entry{std::move(key), value});
  }
}

bool operator==(const EventPayload& a, const EventPayload& b) {
  if (a.size() != b.size()) return false;
  // With equal sizes and unique keys, checking a's entries against b is enough. Variants compare
  // their type too, so int32 1 differs from float 1.
  const auto same = [&b](const EventPayload::Entry& e) {
    const EventPayload::Entry* other = b.Find(e.key);
    return other && other->value == e.value;
  };
  for (std::size_t i = 0; i < a.count_; ++i) {
    if (!same(a.inline_[i])) return false;
  }
  for (const EventPayload::Entry& e : a.more_) {
    if (!same(e)) return false;
  }
  return true;
}

const EventPayload::Value& EventPayload::At(std::string_view key) const {
  const Entry* e = Find(key);
  if (!e) {
    throw std::out_of_range("EventPayload: no value under the key \"" + std::string(key) + "\"");
  }
  return e->value;
}

void EventPayload::ThrowWrongType(std::string_view key, const Value& held, const char* asked) {
  throw std::invalid_argument("EventPayload: the value under the key \"" + std::string(key) +
                              "\" is " + HeldTypeName(held) + ", not " + asked);
}
