// A level data file written on a file system with no space left: the save fails with one line,
// the previous file stays whole and no temporary file is left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/services/persistence/file_service.h"
#include "persistence_fixture.h"
#include "tests/engine/storage/small_tmpfs.h"

namespace {
// The single float list lets a test choose the file's size: two values make 20 bytes of text,
// 20000 values of 0.5 make about 80 KB.
struct Spot {
  std::vector<float> values;
};
}  // namespace

template <>
struct RecordTraits<Spot> {
  static void Describe(RecordSchema<Spot>& s) { s.Field("values", &Spot::values); }
};

namespace persistence_test {
namespace {

std::string Contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(PersistenceTest, ALevelFileSavedOnAFullDiskFailsAndKeepsThePreviousFile) {
  // The file system may not be mountable here; then the test is skipped rather than failed.
  rs_test::SmallTmpfs disk("levelfile");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  engine::Application::setPersistentDataPath(disk.dir().string());
  FileService files;
  files.OnInit();
  ASSERT_TRUE(files.SaveDataToFile(Spot{{1.0f, 2.0f}}, "leveldata1"));
  const auto file = disk.dir() / "Resources" / "LevelData" / "leveldata1.txt";
  const std::string before = Contents(file);
  ASSERT_EQ(before, R"({"values":[1.0,2.0]})");

  // The disk is filled only after a first good save, so there is a previous file to keep. A count
  // above zero shows that there was room left to use up.
  ASSERT_GT(disk.Fill(), 0u);
  log_.Clear();
  EXPECT_FALSE(files.SaveDataToFile(Spot{std::vector<float>(20000, 0.5f)}, "leveldata1"));
  std::size_t errors = 0;
  // The comparison adds 1 for each error line and 0 for the rest.
  for (const auto& line : log_.lines()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1u);
  EXPECT_TRUE(log_.Contains("FileService: cannot write \"" + file.string() + "\""));
  EXPECT_EQ(Contents(file), before);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  const auto back = files.LoadDataFromFile<Spot>("leveldata1");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->values, (std::vector<float>{1.0f, 2.0f}));

  // With space back, the same service object must save again, so the failure may leave no lasting
  // state in it.
  disk.Free();
  EXPECT_TRUE(files.SaveDataToFile(Spot{{3.0f}}, "leveldata1"));
  EXPECT_EQ(Contents(file), R"({"values":[3.0]})");
}

}  // namespace
}  // namespace persistence_test
