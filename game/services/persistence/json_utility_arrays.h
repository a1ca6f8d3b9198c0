#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/persistence/record_json.h"

// JSON for bare arrays, which the record serializer only writes inside an object: the array
// goes under the single member "Items".
class JsonUtilityArrays {
 public:
  JsonUtilityArrays() = delete;

  template <class E>
  struct Wrapper {
    std::vector<E> Items;
  };

  template <class E>
  static std::string ToJson(const std::vector<E>& array) {
    return RecordJson::ToJson(Wrapper<E>{array});
  }
  template <class E>
  static std::string ToJson(const std::vector<E>& array, bool prettyPrint) {
    return RecordJson::ToJson(Wrapper<E>{array}, prettyPrint);
  }
  // The "Items" of such an object; nullopt when the text is not one.
  template <class E>
  static std::optional<std::vector<E>> FromJson(std::string_view json) {
    Wrapper<E> wrapper;
    const RecordReadResult read = RecordJson::FromJson(json, wrapper);
    if (!read.clean()) return std::nullopt;
    return std::move(wrapper.Items);
  }
};

template <class E>
struct RecordTraits<JsonUtilityArrays::Wrapper<E>> {
  static void Describe(RecordSchema<JsonUtilityArrays::Wrapper<E>>& s) {
    s.Field("Items", &JsonUtilityArrays::Wrapper<E>::Items);
  }
};
