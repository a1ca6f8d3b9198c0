// The store on a file system with no space left: writes fail with a logged line, the stored
// values stay as they were (also after reopening), and writing works again once there is room.
#include "engine/storage/device_store.h"
#include "small_tmpfs.h"
#include "storage_fixture.h"

namespace rs_test {
namespace {
using engine::DeviceStore;

// Large enough to need new database pages, so the write cannot fit in free ones.
std::string Record(char fill) {
  return std::string(1, '{') + std::string(120000, fill) + "}";
}

TEST_F(StorageTest, AFullDiskFailsTheWriteAndKeepsThePreviousValue) {
  SmallTmpfs disk("store");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string path = (disk.dir() / DeviceStore::kFileName).string();
  ASSERT_TRUE(DeviceStore::Open(path));
  ASSERT_TRUE(DeviceStore::SetString("save_game", Record('a')));
  ASSERT_TRUE(DeviceStore::SetInt("music_muted", 1));
  ASSERT_TRUE(DeviceStore::Save());
  log_.Clear();

  ASSERT_GT(disk.Fill(), 0u);
  EXPECT_FALSE(DeviceStore::SetString("save_game", Record('b')));
  EXPECT_TRUE(DeviceStore::savingFails());
  ASSERT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(log_.Contains("DeviceStore: cannot write \"save_game\""));
  EXPECT_EQ(log_.lines().back().text.find('\n'), std::string::npos);
  // The failed write leaves the old value, in this connection and in the file.
  EXPECT_EQ(DeviceStore::GetString("save_game"), Record('a'));
  DeviceStore::Save();  // may fail as well; must not take anything with it
  DeviceStore::Close();
  ASSERT_TRUE(DeviceStore::Open(path));
  EXPECT_EQ(DeviceStore::GetString("save_game"), Record('a'));
  EXPECT_EQ(DeviceStore::GetInt("music_muted"), 1);

  disk.Free();
  EXPECT_TRUE(DeviceStore::SetString("save_game", Record('c')));
  EXPECT_FALSE(DeviceStore::savingFails());
  DeviceStore::Close();
  ASSERT_TRUE(DeviceStore::Open(path));
  EXPECT_EQ(DeviceStore::GetString("save_game"), Record('c'));
  DeviceStore::Close();
  // A full disk is not damage: nothing was moved aside.
  for (const auto& entry : std::filesystem::directory_iterator(disk.dir())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << entry.path();
  }
}

}  // namespace
}  // namespace rs_test
