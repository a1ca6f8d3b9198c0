/*
 * Drives player loading and saving through the device store, planting raw text or numbers under
 * "save_game" and then looking at both the loaded data and the stored keys. A load gives a usable
 * player even when the record is missing, null, damaged or out of range. What could not be read
 * completely is copied to "save_game_corrupt", or to a numbered key when that one is taken, and
 * only a save rewrites "save_game". Cases that loop over several records wipe the store on each
 * round.
 */
#include <gtest/gtest.h>

#include "engine/storage/device_store.h"
#include "game/services/persistence/game_data_service.h"
#include "persistence_fixture.h"

namespace persistence_test {
namespace {

using engine::DeviceStore;

// The text is compared byte for byte, so member order and number format are part of the
// expectation. The level appears twice, as "Level" and as "level", and both carry the same value.
constexpr const char* kNewRecord =
    R"({"Level":1,"hardCurrency":0,"highScore":0,"name":"Player","softCurrency":0,"levelProgress":0.0,"level":1})";

TEST_F(PersistenceTest, FirstStartMakesANewPlayerAndSavesTheSevenMembers) {
  GameDataService service;
  auto data = service.LoadGame();
  EXPECT_TRUE(log_.Contains("[GameDataService] : Created new player"));
  ASSERT_NE(data->playerData(), nullptr);
  ASSERT_NE(data->configData(), nullptr);
  EXPECT_EQ(data->sessionData(), nullptr);
  EXPECT_EQ(data->playerData()->level(), 1);
  EXPECT_EQ(data->playerData()->name, "Player");
  EXPECT_EQ(data->configData()->jumpVel, 15.0f);
  EXPECT_FALSE(DeviceStore::HasKey("save_game"));  // loading writes nothing

  service.SaveGame(*data);
  EXPECT_EQ(DeviceStore::GetString("save_game"), kNewRecord);
  EXPECT_TRUE(log_.Contains(std::string("Saved player => ") + kNewRecord));
}

// Both spellings set the same level and the later one wins: "Level":3 is followed by "level":5, so
// 5 is loaded and then written under both names. The unknown member is dropped on saving and does
// not make the record count as damaged.
TEST_F(PersistenceTest, StoredRecordLoadsAndSavesBackTheSameValues) {
  DeviceStore::SetString(
      "save_game", R"({"Level":3,"level":5,"softCurrency":12,"levelProgress":0.75,"unknown":1})");
  GameDataService service;
  auto data = service.LoadGame();
  EXPECT_TRUE(log_.Contains("Loaded player => {\"Level\":3"));
  EXPECT_EQ(data->playerData()->level(), 5);
  EXPECT_EQ(data->playerData()->softCurrency(), 12);
  EXPECT_EQ(data->playerData()->levelProgress(), 0.75f);
  service.SaveGame(*data);
  EXPECT_EQ(
      DeviceStore::GetString("save_game"),
      R"({"Level":5,"hardCurrency":0,"highScore":0,"name":"Player","softCurrency":12,"levelProgress":0.75,"level":5})");
  EXPECT_FALSE(DeviceStore::HasKey("save_game_corrupt"));
}

// A stored null counts as having no player yet, not as damage, so nothing is put aside.
TEST_F(PersistenceTest, NullRecordStartsANewPlayer) {
  DeviceStore::SetString("save_game", "null");
  auto data = GameDataService().LoadGame();
  EXPECT_TRUE(log_.Contains("Created new player"));
  EXPECT_EQ(data->playerData()->level(), 1);
  EXPECT_FALSE(DeviceStore::HasKey("save_game_corrupt"));
}

// An unreadable record must not be overwritten into oblivion by the next save.
TEST_F(PersistenceTest, UnreadableRecordIsKeptAsideAndANewPlayerStarts) {
  // The three texts fail in different ways: an object cut short, valid JSON that is not an object,
  // and text that is not JSON.
  for (const char* bad : {"{\"Level\":7,", "[1,2,3]", "garbage"}) {
    SCOPED_TRACE(bad);
    // Without this wipe the copy kept in the previous round would still hold "save_game_corrupt",
    // and the next text would go to another key.
    DeviceStore::DeleteAll();
    log_.Clear();
    DeviceStore::SetString("save_game", bad);
    GameDataService service;
    auto data = service.LoadGame();
    EXPECT_EQ(data->playerData()->level(), 1);
    EXPECT_TRUE(log_.Contains("Created new player"));
    EXPECT_TRUE(log_.Contains("the stored player record is unreadable"));
    EXPECT_EQ(DeviceStore::GetString("save_game_corrupt"), bad);
    // Saving replaces the bad record but must leave the copy put aside untouched, hence the second
    // look at it below.
    service.SaveGame(*data);
    EXPECT_EQ(DeviceStore::GetString("save_game"), kNewRecord);
    EXPECT_EQ(DeviceStore::GetString("save_game_corrupt"), bad);
  }
}

TEST_F(PersistenceTest, SecondUnreadableRecordDoesNotReplaceTheFirstKeptOne) {
  DeviceStore::SetString("save_game_corrupt", "first bad");
  DeviceStore::SetString("save_game", "second bad");
  GameDataService().LoadGame();
  EXPECT_EQ(DeviceStore::GetString("save_game_corrupt"), "first bad");
  EXPECT_EQ(DeviceStore::GetString("save_game_corrupt1"), "second bad");
}

// One bad member does not cost the others: "four" is no number, so the level stays at its default
// 1, while softCurrency 30 is taken. The whole original text is still kept, because the next save
// would lose the unread member.
TEST_F(PersistenceTest, MistypedMembersKeepDefaultsAndTheTextIsKept) {
  const char* text = R"({"Level":"four","softCurrency":30})";
  DeviceStore::SetString("save_game", text);
  auto data = GameDataService().LoadGame();
  EXPECT_EQ(data->playerData()->level(), 1);
  EXPECT_EQ(data->playerData()->softCurrency(), 30);
  EXPECT_EQ(DeviceStore::GetString("save_game_corrupt"), text);
  EXPECT_TRUE(log_.Contains("unreadable members (Level:"));
}

// A record nested far deeper than a stack can take, whole or in a member: the game starts,
// the text is kept aside and the next save writes a readable record.
TEST_F(PersistenceTest, DeeplyNestedRecordIsKeptAsideAndThePlayerStarts) {
  const std::string deep(100000, '[');
  const std::string nested = deep + std::string(100000, ']');
  // The three shapes are an array nested 100000 deep as the whole record, the same array as the
  // value of "name", and a "name" whose brackets are never closed, which makes the text invalid
  // JSON.
  for (const std::string& text :
       {nested, R"({"level":3,"name":)" + nested + "}", R"({"level":3,"name":)" + deep}) {
    SCOPED_TRACE(text.substr(0, 20));
    DeviceStore::DeleteAll();
    DeviceStore::SetString("save_game", text);
    GameDataService service;
    auto data = service.LoadGame();
    ASSERT_NE(data->playerData(), nullptr);
    EXPECT_EQ(DeviceStore::GetString("save_game_corrupt"), text);
    service.SaveGame(*data);
    // An opening brace is enough to show that an object has replaced the nested text.
    EXPECT_EQ(DeviceStore::GetString("save_game").front(), '{');
  }
}

// A record stored as a number is kept as that number, not as an empty text, and a second
// start keeps it only once.
TEST_F(PersistenceTest, RecordOfTheWrongStoredTypeIsKeptAsItIs) {
  DeviceStore::SetInt("save_game", 42);
  GameDataService service;
  auto data = service.LoadGame();
  EXPECT_EQ(data->playerData()->level(), 1);
  EXPECT_TRUE(log_.Contains("the stored player record is a whole number, not a text"));
  EXPECT_EQ(DeviceStore::TypeOf("save_game_corrupt"), DeviceStore::ValueType::Int);
  EXPECT_EQ(DeviceStore::GetInt("save_game_corrupt"), 42);
  // No save has run since the first load, so this start meets the same number again and must not
  // make a second copy.
  GameDataService().LoadGame();
  EXPECT_FALSE(DeviceStore::HasKey("save_game_corrupt1"));
  service.SaveGame(*data);
  EXPECT_EQ(DeviceStore::GetString("save_game"), kNewRecord);
  EXPECT_EQ(DeviceStore::GetInt("save_game_corrupt"), 42);

  // A different value is a new loss, and the first key still holds 42, so this one goes to the
  // next key with its float type kept.
  DeviceStore::SetFloat("save_game", 0.5f);
  GameDataService().LoadGame();
  EXPECT_EQ(DeviceStore::GetFloat("save_game_corrupt1"), 0.5f);
}

// Values a player record cannot hold load clamped, each with a line, and are written back
// clamped.
TEST_F(PersistenceTest, StoredValuesOutOfRangeAreClampedWithALine) {
  // Each row gives a stored text, a part of the log line expected for it, and the four values
  // after loading. Levels are held between 1 and kMaxLevel, which is 1000000, and the counts
  // between 0 and kMaxCount. The last row clamps two members at once, -1 up to 0 and 2147483647
  // down to kMaxCount.
  const struct {
    const char* text;
    const char* line;
    std::int32_t level, soft, hard, high;
  } cases[] = {
      {R"({"level":-5})", "the stored level -5 is out of range; it is now 1", 1, 0, 0, 0},
      {R"({"Level":0})", "the stored level 0 is out of range; it is now 1", 1, 0, 0, 0},
      {R"({"level":2147483647})", "it is now 1000000", PlayerData::kMaxLevel, 0, 0, 0},
      {R"({"softCurrency":-100})", "the stored softCurrency -100", 1, 0, 0, 0},
      {R"({"hardCurrency":-1,"highScore":2147483647})", "the stored highScore", 1, 0, 0,
       PlayerData::kMaxCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DeviceStore::DeleteAll();
    log_.Clear();
    DeviceStore::SetString("save_game", c.text);
    GameDataService service;
    auto data = service.LoadGame();
    const PlayerData& p = *data->playerData();
    EXPECT_EQ(p.level(), c.level);
    EXPECT_EQ(p.softCurrency(), c.soft);
    EXPECT_EQ(p.hardCurrency, c.hard);
    EXPECT_EQ(p.highScore, c.high);
    EXPECT_TRUE(log_.Contains(c.line));
    service.SaveGame(*data);
    EXPECT_NE(DeviceStore::GetString("save_game").find("\"level\":" + std::to_string(c.level)),
              std::string::npos);
  }
}

TEST_F(PersistenceTest, SaveCreateDateIsAbsent) {
  EXPECT_FALSE(GameDataService().GetSaveCreateDate().has_value());
}

}  // namespace
}  // namespace persistence_test
