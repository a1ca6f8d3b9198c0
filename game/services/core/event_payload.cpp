#include "game/services/core/event_payload.h"

namespace {
const char* HeldTypeName(const EventPayload::Value& v) {
  static constexpr const char* kNames[] = {"int32", "float", "bool", "SessionState",
                                           "GameElementType"};
  return kNames[v.index()];
}
}  // namespace

const EventPayload::Value& EventPayload::At(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    throw std::out_of_range("EventPayload: no value under the key \"" + std::string(key) + "\"");
  }
  return it->second;
}

void EventPayload::ThrowWrongType(std::string_view key, const Value& held, const char* asked) {
  throw std::invalid_argument("EventPayload: the value under the key \"" + std::string(key) +
                              "\" is " + HeldTypeName(held) + ", not " + asked);
}
