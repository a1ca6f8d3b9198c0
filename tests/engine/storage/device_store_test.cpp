/*
 * Checks DeviceStore as a typed key-value store: what is written reads back exactly, and only
 * under the same key and type. The fixture hands each test an empty store that is already open, so
 * tests can call setters and getters at once. The persistence test closes and reopens the file,
 * and the last test opens an impossible path to reach the in-memory mode.
 */
#include <cmath>
#include <limits>

#include "engine/storage/device_store.h"
#include "storage_fixture.h"

namespace rs_test {
namespace {
using engine::DeviceStore;

TEST_F(StorageTest, EachTypeRoundTrips) {
  const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int v : ints) {
    ASSERT_TRUE(DeviceStore::SetInt("int", v));
    // The default differs from every value in the list, so a read that fell back to it would fail
    // the comparison.
    EXPECT_EQ(DeviceStore::GetInt("int", 12345), v);
  }
  // 1e-38f is below the smallest normal float, so it shows that subnormal values survive; the
  // comparison has no tolerance.
  const float floats[] = {0.0f,
                          0.1f,
                          -3.25f,
                          1e-38f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  for (float v : floats) {
    ASSERT_TRUE(DeviceStore::SetFloat("float", v));
    EXPECT_EQ(DeviceStore::GetFloat("float", 7.0f), v);
  }
  // NaN compares unequal to itself, so it needs isnan instead of the loop's equality check.
  ASSERT_TRUE(DeviceStore::SetFloat("float", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(DeviceStore::GetFloat("float", 7.0f)));

  // One text has a zero byte at index 3 of its 10 bytes; it would come back as "nul" if its length
  // were taken from a terminator.
  const std::string texts[] = {
      "",
      "plain",
      "{\"Level\":1,\"name\":\"Player\",\"levelProgress\":0.0}",
      "h\xC3\xA9llo \xE2\x9C\x93 \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xAE",
      std::string("nul\0inside", 10),
      std::string(200000, 'x')};
  for (const std::string& v : texts) {
    ASSERT_TRUE(DeviceStore::SetString("text", v));
    EXPECT_EQ(DeviceStore::GetString("text", "default"), v);
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StorageTest, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
  EXPECT_FALSE(DeviceStore::HasKey("k"));
  EXPECT_EQ(DeviceStore::GetInt("k", 3), 3);
  EXPECT_EQ(DeviceStore::GetFloat("k", 0.5f), 0.5f);
  EXPECT_EQ(DeviceStore::GetString("k", "none"), "none");
  EXPECT_EQ(DeviceStore::GetString("k"), "");

  DeviceStore::SetInt("k", 5);
  EXPECT_TRUE(DeviceStore::HasKey("k"));
  // A read with the wrong type gives the caller's default, not a conversion: the stored 5 does not
  // come back as 5.0.
  EXPECT_EQ(DeviceStore::GetFloat("k", 2.0f), 2.0f);
  EXPECT_EQ(DeviceStore::GetString("k", "d"), "d");
  DeviceStore::SetInt("k", 6);
  EXPECT_EQ(DeviceStore::GetInt("k"), 6);

  // Storing another type replaces the value and its type.
  DeviceStore::SetString("k", "5");
  EXPECT_EQ(DeviceStore::GetInt("k", -1), -1);
  EXPECT_EQ(DeviceStore::GetString("k"), "5");
  DeviceStore::SetFloat("k", 1.5f);
  EXPECT_EQ(DeviceStore::GetString("k", "d"), "d");
  EXPECT_EQ(DeviceStore::GetInt("k", -1), -1);
  EXPECT_EQ(DeviceStore::GetFloat("k"), 1.5f);
}

TEST_F(StorageTest, CopyKeepsTheValueWithItsType) {
  using Type = DeviceStore::ValueType;
  ASSERT_TRUE(DeviceStore::SetInt("i", 42));
  ASSERT_TRUE(DeviceStore::SetFloat("f", 2.5f));
  // An empty text is still a stored value: it must report Type::Text and be copied, unlike the
  // missing key "none".
  ASSERT_TRUE(DeviceStore::SetString("t", ""));
  const struct {
    const char* key;
    Type type;
  } cases[] = {{"i", Type::Int}, {"f", Type::Float}, {"t", Type::Text}, {"none", Type::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(DeviceStore::TypeOf(c.key), c.type);
    const std::string copy = std::string(c.key) + "_copy";
    // A missing source makes CopyKey return false and creates no key. SameValue is false as well
    // when both keys are missing, so two absent values do not count as equal.
    EXPECT_EQ(DeviceStore::CopyKey(c.key, copy), c.type != Type::None);
    EXPECT_EQ(DeviceStore::TypeOf(copy), c.type);
    EXPECT_EQ(DeviceStore::SameValue(c.key, copy), c.type != Type::None);
  }
  EXPECT_EQ(DeviceStore::GetInt("i_copy"), 42);
  EXPECT_EQ(DeviceStore::GetFloat("f_copy"), 2.5f);
  ASSERT_TRUE(DeviceStore::SetString("i42", "42"));
  EXPECT_FALSE(DeviceStore::SameValue("i", "i42"));  // same digits, another type
}

TEST_F(StorageTest, DeleteOneKeyOrAll) {
  DeviceStore::SetInt("a", 1);
  DeviceStore::SetString("b", "two");
  DeviceStore::SetFloat("c", 3.0f);
  EXPECT_TRUE(DeviceStore::DeleteKey("b"));
  // Deleting an absent key succeeds: the result says that the key is gone, not that it was there.
  EXPECT_TRUE(DeviceStore::DeleteKey("never there"));
  EXPECT_FALSE(DeviceStore::HasKey("b"));
  EXPECT_EQ(DeviceStore::GetString("b", "gone"), "gone");
  EXPECT_TRUE(DeviceStore::HasKey("a"));

  EXPECT_TRUE(DeviceStore::DeleteAll());
  EXPECT_FALSE(DeviceStore::HasKey("a"));
  EXPECT_FALSE(DeviceStore::HasKey("c"));
  DeviceStore::SetInt("a", 9);  // the store still works after clearing
  EXPECT_EQ(DeviceStore::GetInt("a"), 9);
}

TEST_F(StorageTest, KeysAreDataNeverSql) {
  const std::string keys[] = {"it's",
                              "\"quoted\"",
                              "'); DROP TABLE prefs; --",
                              "x' OR '1'='1",
                              "%",
                              "_",
                              "a*",
                              "",
                              "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
                              std::string("nul\0key", 7),
                              "nul"};
  // All keys are written before any is read, so two keys treated as one would show. "nul\0key"
  // gets 109 and "nul" gets 110; if keys were cut at the zero byte, the first would read 110.
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    ASSERT_TRUE(DeviceStore::SetInt(keys[i], static_cast<int>(i) + 100)) << i;
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(DeviceStore::GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  }
  // Wildcards of pattern matching match only themselves.
  EXPECT_TRUE(DeviceStore::DeleteKey("%"));
  EXPECT_FALSE(DeviceStore::HasKey("%"));
  // Had the delete taken % as a pattern, this key would be gone too.
  EXPECT_TRUE(DeviceStore::HasKey("_"));
  EXPECT_EQ(DeviceStore::GetInt("x' OR '1'='2", -1), -1);
  EXPECT_TRUE(DeviceStore::HasKey("it's"));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StorageTest, ValuesPersistAcrossReopen) {
  DeviceStore::SetInt("level", 4);
  DeviceStore::SetFloat("volume", 0.75f);
  DeviceStore::SetString("save_game", "{\"Level\":4}");
  EXPECT_TRUE(DeviceStore::Save());
  EXPECT_FALSE(DeviceStore::savingFails());
  DeviceStore::SetInt("unsaved", 1);  // committed, even without a Save
  DeviceStore::Close();

  ASSERT_TRUE(DeviceStore::Open(StorePath().string()));
  EXPECT_EQ(DeviceStore::GetInt("level"), 4);
  EXPECT_EQ(DeviceStore::GetFloat("volume"), 0.75f);
  EXPECT_EQ(DeviceStore::GetString("save_game"), "{\"Level\":4}");
  EXPECT_EQ(DeviceStore::GetInt("unsaved"), 1);
  DeviceStore::Close();

  // After Close the default store ("store.db" in the data folder) opens on first use.
  EXPECT_EQ(DeviceStore::GetInt("level"), 4);
  // SetUp points the data folder at dir_, so the default path and the fixture's path are the same
  // file.
  EXPECT_EQ(DeviceStore::path(), StorePath().string());
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(StorageTest, AnUnusableFolderKeepsValuesInMemory) {
  WriteBytes(dir_ / "blocker", "a file where a folder should be");
  EXPECT_FALSE(DeviceStore::Open((dir_ / "blocker" / "store.db").string()));
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(log_.Contains("kept in memory"));
  EXPECT_TRUE(DeviceStore::savingFails());
  EXPECT_EQ(DeviceStore::path(), "");
  // Setters still return true in this mode because the value is held in memory; savingFails(),
  // Save() and the empty path are what tell a caller that it is not on the device.
  EXPECT_TRUE(DeviceStore::SetInt("k", 2));
  EXPECT_EQ(DeviceStore::GetInt("k"), 2);
  EXPECT_FALSE(DeviceStore::Save());  // nothing reaches the device
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should be");
}

}  // namespace
}  // namespace rs_test
