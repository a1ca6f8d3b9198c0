/*
 * Runs storage checks through PlayerPrefs, while the fixture opens and closes the store through
 * DeviceStore. Tests write with the typed setters, read back with the getters, and use the
 * fixture's log and folder to look for errors or files moved aside. Values must come back
 * unchanged, a key has one type at a time, and writes must survive Close without Save. The last
 * test opens a path that cannot exist and expects values to stay readable in memory.
 */
#include <cmath>
#include <limits>

#include "engine/storage/player_prefs.h"
#include "storage_fixture.h"

namespace rs_test {
namespace {
using engine::PlayerPrefs;

TEST_F(StorageTest, EachTypeRoundTrips) {
  const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  for (int v : ints) {
    ASSERT_TRUE(PlayerPrefs::SetInt("int", v));
    // 12345 is not among the tested values, so a read that missed the key could not pass by
    // accident.
    EXPECT_EQ(PlayerPrefs::GetInt("int", 12345), v);
  }
  const float floats[] = {0.0f,
                          0.1f,
                          -3.25f,
                          1e-38f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  for (float v : floats) {
    ASSERT_TRUE(PlayerPrefs::SetFloat("float", v));
    EXPECT_EQ(PlayerPrefs::GetFloat("float", 7.0f), v);
  }
  // SQLite turns a NaN bound as a REAL into NULL, so NaN needs its own check; falling back to the
  // default 7.0f would fail it.
  ASSERT_TRUE(PlayerPrefs::SetFloat("float", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("float", 7.0f)));

  // The text with a zero byte passes its length, 10, explicitly, because a string built from the
  // literal alone would stop at "nul".
  const std::string texts[] = {
      "",
      "plain",
      "{\"Level\":1,\"name\":\"Player\",\"levelProgress\":0.0}",
      "h\xC3\xA9llo \xE2\x9C\x93 \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xAE",
      std::string("nul\0inside", 10),
      std::string(200000, 'x')};
  for (const std::string& v : texts) {
    ASSERT_TRUE(PlayerPrefs::SetString("text", v));
    EXPECT_EQ(PlayerPrefs::GetString("text", "default"), v);
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StorageTest, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetString("k"), "");

  PlayerPrefs::SetInt("k", 5);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  // The integer 5 is not converted for the other getters: they answer as if the key were absent.
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.0f), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  PlayerPrefs::SetInt("k", 6);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 6);

  // Storing another type replaces the value and its type.
  PlayerPrefs::SetString("k", "5");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "5");
  PlayerPrefs::SetFloat("k", 1.5f);
  // Each setter replaces the whole entry, so once the float is stored neither the text "5" nor the
  // earlier integer 6 can be read.
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 1.5f);
}

TEST_F(StorageTest, DeleteOneKeyOrAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetFloat("c", 3.0f);
  EXPECT_TRUE(PlayerPrefs::DeleteKey("b"));
  EXPECT_TRUE(PlayerPrefs::DeleteKey("never there"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetString("b", "gone"), "gone");
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));

  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  PlayerPrefs::SetInt("a", 9);  // the store still works after clearing
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 9);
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
  // Each key stores its index plus 100, so a wrong match shows in the number: "_" must read 105,
  // although as a LIKE pattern it would match "%" as well.
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    ASSERT_TRUE(PlayerPrefs::SetInt(keys[i], static_cast<int>(i) + 100)) << i;
  }
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  }
  // Wildcards of pattern matching match only themselves.
  EXPECT_TRUE(PlayerPrefs::DeleteKey("%"));
  EXPECT_FALSE(PlayerPrefs::HasKey("%"));
  EXPECT_TRUE(PlayerPrefs::HasKey("_"));
  // This key was never stored and must read the default; it differs from a stored key only in its
  // last character.
  EXPECT_EQ(PlayerPrefs::GetInt("x' OR '1'='2", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("it's"));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(StorageTest, ValuesPersistAcrossReopen) {
  PlayerPrefs::SetInt("level", 4);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::SetString("save_game", "{\"Level\":4}");
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("unsaved", 1);  // committed, even without a Save
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(StorePath().string()));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(PlayerPrefs::GetString("save_game"), "{\"Level\":4}");
  EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 1);
  PlayerPrefs::Close();

  // After Close the default store ("store.db" in the data folder) opens on first use.
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  // The read above is what opened the store again; the path shows that it went to the test folder
  // set in SetUp.
  EXPECT_EQ(PlayerPrefs::path(), StorePath().string());
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(StorageTest, AnUnusableFolderKeepsValuesInMemory) {
  WriteBytes(dir_ / "blocker", "a file where a folder should be");
  // A path below a regular file cannot be created whatever the user's rights, so this fails for
  // root too.
  EXPECT_FALSE(PlayerPrefs::Open((dir_ / "blocker" / "store.db").string()));
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(log_.Contains("kept in memory"));
  EXPECT_EQ(PlayerPrefs::path(), "");
  EXPECT_TRUE(PlayerPrefs::SetInt("k", 2));
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
  EXPECT_FALSE(PlayerPrefs::Save());  // nothing reaches the device
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should be");
}

}  // namespace
}  // namespace rs_test
