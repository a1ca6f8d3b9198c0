/*
 * Exercises the key and value service on top of the device store: a value set through it is looked
 * up as raw text in the store, and raw text planted in the store is read back through it. The type
 * of the initial value passed to a read decides what the text must hold. When the key is absent or
 * its text does not fit, the caller gets that initial value back.
 */
#include <gtest/gtest.h>

#include "engine/storage/device_store.h"
#include "game/services/persistence/persistence.h"
#include "game/services/persistence/player_data_record.h"
#include "persistence_fixture.h"

namespace persistence_test {
namespace {

using engine::DeviceStore;

TEST_F(PersistenceTest, ValuesAreStoredAsTheirJsonText) {
  Persistence p;
  p.OnInit();
  EXPECT_TRUE(log_.Contains("[Persistence] : Initialization of Persistence Service"));
  EXPECT_FALSE(p.Get("music_muted", false));
  // The read before this one answered false for the same absent key, so a read does not store its
  // initial value.
  EXPECT_TRUE(p.Get("music_muted", true));
  p.Set("music_muted", true, true);
  EXPECT_EQ(DeviceStore::GetString("music_muted"), "true");
  EXPECT_TRUE(p.Get("music_muted", false));

  p.Set("levelAttempts1", 0, true);
  EXPECT_EQ(DeviceStore::GetString("levelAttempts1"), "0");
  p.Set("levelAttempts1", p.Get("levelAttempts1", 0) + 1, true);
  EXPECT_EQ(DeviceStore::GetString("levelAttempts1"), "1");

  PlayerData player;
  player.Level = 2;
  p.Set("record", player, false);
  EXPECT_EQ(DeviceStore::GetString("record").substr(0, 10), "{\"Level\":2");
  EXPECT_EQ(p.Get("record", PlayerData()).Level, 2);
}

TEST_F(PersistenceTest, StoredTextOfTheWrongKindGivesTheInitialValue) {
  Persistence p;
  DeviceStore::SetString("music_muted", "maybe");
  // The stored text is a JSON string holding a digit. It is not converted to a number, so the read
  // answers 7.
  DeviceStore::SetString("levelAttempts1", "\"3\"");
  EXPECT_TRUE(p.Get("music_muted", true));
  EXPECT_EQ(p.Get("levelAttempts1", 7), 7);
  EXPECT_TRUE(log_.Contains("\"levelAttempts1\" does not hold the value asked for"));
}

TEST_F(PersistenceTest, DeeplyNestedStoredValueGivesTheInitialValue) {
  Persistence p;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  DeviceStore::SetString("levelAttempts1", deep);
  // Only "name" is bad here, yet the caller gets its whole initial record, level 9, and not a mix
  // with the stored level 2.
  DeviceStore::SetString("record", R"({"Level":2,"name":)" + deep + "}");
  EXPECT_EQ(p.Get("levelAttempts1", 7), 7);
  PlayerData initial;
  initial.Level = 9;
  EXPECT_EQ(p.Get("record", initial).Level, 9);
  EXPECT_TRUE(log_.Contains("\"levelAttempts1\" does not hold the value asked for"));
}

TEST_F(PersistenceTest, RemoveAndRemoveAll) {
  Persistence p;
  p.Set("a", 1, false);
  p.Set("b", 2, false);
  // This key is written straight to the store, past the service, to show that RemoveAll empties
  // the store and not just the keys set through the service.
  DeviceStore::SetInt("bestScore", 5);
  p.Remove("a");
  EXPECT_FALSE(p.Has("a"));
  EXPECT_TRUE(p.Has("b"));
  p.RemoveAll();
  EXPECT_FALSE(p.Has("b"));
  EXPECT_FALSE(p.Has("bestScore"));
}

}  // namespace
}  // namespace persistence_test
