/*
 * Covers three small data holders used for saving. A dictionary travels as two parallel arrays
 * that are paired by index when read and rebuilt from the map when written, arrays are wrapped in
 * a JSON object under Items, and a save record keeps its values by key. Duplicate keys differ
 * between them: the dictionary keeps the last value, the save record the first.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/services/persistence/json_utility_arrays.h"
#include "game/services/persistence/save_data.h"
#include "game/services/persistence/serializable_dictionary.h"
#include "game/services/persistence/string_sprite_dictionary.h"

namespace {

class IntDictionary : public SerializableDictionary<std::string, int> {};

TEST(SerializableDictionaryTest, LaterEqualKeyWinsAndArraysAreDropped) {
  auto d = IntDictionary::New<IntDictionary>();
  d->keys = {"a", "b", "a"};
  d->values = {1, 2, 3};
  // Pairs are inserted in index order, so "a" first gets 1 and is then overwritten with 3.
  d->OnAfterDeserialize();
  EXPECT_EQ(d->dictionary.size(), 2u);
  EXPECT_EQ(d->dictionary.at("a"), 3);
  EXPECT_EQ(d->dictionary.at("b"), 2);
  EXPECT_TRUE(d->keys.empty());
  EXPECT_TRUE(d->values.empty());

  d->OnBeforeSerialize();
  EXPECT_EQ(d->keys, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d->values, (std::vector<int>{3, 2}));
}

TEST(SerializableDictionaryTest, UnevenArraysPairOnlyWhatMatches) {
  auto d = StringSpriteDictionary::New<StringSpriteDictionary>();
  d->keys = {"star.png", "moon.png"};
  // One value for two keys: pairing stops at the shorter array, so "moon.png" is dropped, while a
  // null value still makes an entry.
  d->values = {nullptr};
  d->OnAfterDeserialize();
  EXPECT_EQ(d->dictionary.size(), 1u);
  EXPECT_TRUE(d->dictionary.count("star.png"));
}

TEST(JsonUtilityArraysTest, ItemsWrapper) {
  EXPECT_EQ(JsonUtilityArrays::ToJson(std::vector<int>{}), R"({"Items":[]})");
  const std::vector<float> values{1.0f, 0.5f};
  EXPECT_EQ(JsonUtilityArrays::ToJson(values), R"({"Items":[1.0,0.5]})");
  const std::string pretty = JsonUtilityArrays::ToJson(values, true);
  EXPECT_NE(pretty.find("\n    \"Items\""), std::string::npos);
  EXPECT_EQ(JsonUtilityArrays::FromJson<float>(pretty), values);
  // One element of the wrong type rejects the whole array, so no partial result comes back.
  EXPECT_FALSE(JsonUtilityArrays::FromJson<int>("{\"Items\":[\"x\"]}").has_value());
  EXPECT_FALSE(JsonUtilityArrays::FromJson<int>("nope").has_value());
}

TEST(SaveDataTest, ConstructorOrderAndDuplicateKeys) {
  SaveData s("1.2", "saved", "created");
  EXPECT_EQ(s.version, "1.2");
  EXPECT_EQ(s.saveDate, "saved");
  EXPECT_EQ(s.createDate, "created");
  EXPECT_TRUE(s.AddData("coins", 5));
  EXPECT_FALSE(s.AddData("coins", 6));
  ASSERT_NE(s.GetData("coins"), nullptr);
  // any_cast needs the exact stored type, here int, and throws on any other.
  EXPECT_EQ(std::any_cast<int>(*s.GetData("coins")), 5);
  EXPECT_EQ(s.GetData("gems"), nullptr);
}

}  // namespace
