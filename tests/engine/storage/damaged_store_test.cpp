/*
 * Feeds DeviceStore files it cannot use as its own and checks that opening replaces them while
 * keeping the old bytes beside the new store. Each damage case writes its file at StorePath() with
 * the store closed; Open must then log one error, move the file aside unchanged and start empty.
 * The replacement is closed and reopened to show that it keeps values. A zero-length file is the
 * contrast: it opens with no error and nothing moved.
 */
#include <sqlite3.h>

#include <functional>

#include "engine/storage/device_store.h"
#include "storage_fixture.h"

namespace rs_test {
namespace {
using engine::DeviceStore;
namespace fs = std::filesystem;

// A store of ours with enough values to span many pages, then closed.
void WriteGoodStore(const fs::path& path) {
  ASSERT_TRUE(DeviceStore::Open(path.string()));
  // 300 values of 900 bytes make 270,000 bytes of text, so the cuts and overwrites below land
  // inside stored data.
  for (int i = 0; i < 300; ++i) {
    DeviceStore::SetString("old" + std::to_string(i),
                           std::string(900, static_cast<char>('a' + i % 26)));
  }
  ASSERT_TRUE(DeviceStore::Save());
  DeviceStore::Close();
}

struct DamageCase {
  const char* label;
  std::function<void(const fs::path&)> make;
};

TEST_F(StorageTest, DamagedStoresAreMovedAsideAndReplaced) {
  const DamageCase cases[] = {
      {"not a database",
       [](const fs::path& p) { WriteBytes(p, std::string(4096, '\x5a') + "not sqlite"); }},
      {"truncated",
       [](const fs::path& p) {
         WriteGoodStore(p);
         fs::resize_file(p, fs::file_size(p) / 3);
       }},
      {"overwritten pages",
       [](const fs::path& p) {
         WriteGoodStore(p);
         std::string bytes = ReadBytes(p);
         // The first 4096 bytes stay intact, so the file still begins with a valid SQLite header
         // and the damage starts only after it.
         for (std::size_t i = 4096; i < bytes.size() && i < 4096 * 8; ++i) {
           bytes[i] = static_cast<char>(i * 31);
         }
         WriteBytes(p, bytes);
       }},
      {"another program's table",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db,
                                "CREATE TABLE prefs (name TEXT, data BLOB);"
                                "INSERT INTO prefs VALUES ('old0', x'00');",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       }},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.label);
    DeviceStore::Close();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(StorePath());
    // An ASSERT inside a lambda or helper only returns from that function, so the test has to stop
    // here if the damaged file was not made.
    ASSERT_FALSE(HasFailure());
    const std::string damaged = ReadBytes(StorePath());

    log_.Clear();
    EXPECT_TRUE(DeviceStore::Open(StorePath().string()));
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_TRUE(log_.Contains("was damaged")) << log_.lines().size();
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(log_.Contains(moved[0].string()));
    EXPECT_TRUE(ReadBytes(moved[0]) == damaged);  // nothing of the old file is lost

    EXPECT_FALSE(DeviceStore::HasKey("old0"));
    EXPECT_TRUE(DeviceStore::SetInt("fresh", 1));
    DeviceStore::Close();
    log_.Clear();
    EXPECT_TRUE(DeviceStore::Open(StorePath().string()));
    EXPECT_EQ(DeviceStore::GetInt("fresh"), 1);
    EXPECT_EQ(ErrorCount(), 0u);
    // The folder is emptied for each case, so this one file is from the first Open; the second
    // moved nothing.
    EXPECT_EQ(MovedAside().size(), 1u);
  }
}

TEST_F(StorageTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  DeviceStore::Close();
  fs::remove(StorePath());
  WriteBytes(StorePath(), "");
  EXPECT_TRUE(DeviceStore::Open(StorePath().string()));
  EXPECT_TRUE(DeviceStore::SetInt("k", 1));
  EXPECT_EQ(ErrorCount(), 0u);
  EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
}  // namespace rs_test
