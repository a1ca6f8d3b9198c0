#pragma once
#include <map>
#include <memory>
#include <vector>

// A map kept as two parallel arrays for serialization: the owner's loader calls
// OnBeforeSerialize before writing and OnAfterDeserialize after reading. Derive a concrete
// type (StringSpriteDictionary) and make instances with New<Derived>().
template <class K, class V>
class SerializableDictionary {
 public:
  virtual ~SerializableDictionary() = default;

  std::vector<K> keys;
  std::vector<V> values;
  std::map<K, V> dictionary;  // the live map; not serialized

  template <class D>
  static std::unique_ptr<D> New() {
    auto d = std::make_unique<D>();
    d->dictionary = {};
    return d;
  }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(dictionary.size());
    values.reserve(dictionary.size());
    for (const auto& [k, v] : dictionary) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  // Pairs by index; a later equal key overwrites an earlier one. Surplus keys or values of
  // uneven arrays are ignored. The arrays are dropped afterwards.
  void OnAfterDeserialize() {
    dictionary.clear();
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) dictionary[keys[i]] = values[i];
    keys.clear();
    keys.shrink_to_fit();
    values.clear();
    values.shrink_to_fit();
  }

 protected:
  SerializableDictionary() = default;
};
