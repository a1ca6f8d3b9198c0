// The game on a data folder whose file system is full: every save fails with a logged line,
// the game plays on and exits normally, and the record saved before the disk filled is intact.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/storage/small_tmpfs.h"
#include "tests/scenario/app_run.h"
#include "tests/scenario/store_read.h"

namespace scenario {
namespace {

std::string Output(const std::string& name) {
  std::ifstream in(std::filesystem::temp_directory_path() /
                   ("rs_scenario_" + std::to_string(::getpid()) + "_" + name) / "out.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FullDiskTest, TheGamePlaysOnAFullDiskAndTheSavedRecordSurvives) {
  rs_test::SmallTmpfs disk("game", "8m");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string data = (disk.dir() / "data").string();
  const scenario::Run first = RunApp("full_disk_first", "--level 3 --frames 30", data);
  ASSERT_EQ(first.exitStatus, 0) << Output("full_disk_first");
  const std::string saved = StoredText(data, "save_game");
  ASSERT_NE(saved.find("\"level\":3"), std::string::npos) << saved;

  ASSERT_GT(disk.Fill(), 0u);
  // The start stores level 5, the bot plays, and the exit stores the record again: all fail.
  const scenario::Run second =
      RunApp("full_disk_second", "--level 5 --autoplay --frames 300", data);
  const std::string out = Output("full_disk_second");
  EXPECT_EQ(second.exitStatus, 0) << out;
  ASSERT_EQ(second.trace.size(), 300u);
  EXPECT_GT(FirstFrameWhere(second, "state", "PLAY"), 0) << "the bot never played";
  EXPECT_NE(out.find("DeviceStore: cannot write \"save_game\""), std::string::npos) << out;
  EXPECT_NE(out.find("ropeswarm: 300 frames"), std::string::npos) << out;

  disk.Free();
  std::string integrity;
  EXPECT_EQ(StoredText(data, "save_game", &integrity), saved);
  EXPECT_EQ(integrity, "ok");
}

}  // namespace
}  // namespace scenario
