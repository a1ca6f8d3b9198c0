/*
 * Saves and loads level records through real files below the fixture's folder and checks the
 * captured log along with each result. The record types are declared here and describe their
 * fields through RecordTraits, which sets the JSON keys used in both directions. A key becomes
 * LevelData/key.txt: saving writes it under data/Resources, and loading looks there before
 * content/Resources. Bad keys, failed writes and damaged files must give an empty or false result
 * and a log line that names the fault.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/services/persistence/file_service.h"
#include "persistence_fixture.h"

namespace {
struct Obstacle {
  int kind = 0;
  engine::Vec3 position{0.0f};
};
struct Level {
  int levelNumber = 0;
  std::vector<Obstacle> obstacles;
};
}  // namespace

// A specialization has to stand in the namespace of its primary template and come before the first
// use, so it sits outside persistence_test.
template <>
struct RecordTraits<Obstacle> {
  static void Describe(RecordSchema<Obstacle>& s) {
    s.Field("kind", &Obstacle::kind).Field("position", &Obstacle::position);
  }
};
template <>
struct RecordTraits<Level> {
  static void Describe(RecordSchema<Level>& s) {
    // The names are the JSON keys, and the order here is the order in the file, as the exact text
    // comparison below shows. The obstacles field depends on the description of Obstacle above.
    s.Field("levelNumber", &Level::levelNumber).Field("obstacles", &Level::obstacles);
  }
};

namespace persistence_test {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(PersistenceTest, LevelFileIsWrittenIntoTheDataFoldersLevelFolderAndReadBack) {
  FileService files;
  files.OnInit();
  EXPECT_EQ(files.getBasePath(), "LevelData/");
  // 40.5 has an exact binary form, so both the text and the value read back can be compared
  // exactly.
  Level level{1, {Obstacle{2, {0.0f, 0.0f, 40.5f}}}};
  ASSERT_TRUE(files.SaveDataToFile(level, "leveldata1"));
  // The caller passes only the key; the service adds the folder, which it creates when needed, and
  // the .txt ending.
  const auto file = dir_ / "data/Resources/LevelData/leveldata1.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(log_.Contains("file saved : " + file.string()));
  EXPECT_EQ(ReadFile(file),
            R"({"levelNumber":1,"obstacles":[{"kind":2,"position":{"x":0.0,"y":0.0,"z":40.5}}]})");

  level.levelNumber = 9;
  ASSERT_TRUE(files.SaveDataToFile(level, "leveldata1"));  // replaces the file
  const auto back = files.LoadDataFromFile<Level>("leveldata1");
  EXPECT_TRUE(log_.Contains("path : LevelData/leveldata1"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->levelNumber, 9);
  ASSERT_EQ(back->obstacles.size(), 1u);
  EXPECT_EQ(back->obstacles[0].position.z, 40.5f);
  // No temporary file may be left beside the level file once saving has returned.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PersistenceTest, KeysThatAreNotPlainNamesAreRefused) {
  FileService files;
  files.OnInit();
  for (const char* key : {"../escape", "..", "a/b", "a\\b", "", "/abs", ".hidden", "C:x", "a b",
                          "trail.", "x..y", "name\n"}) {
    SCOPED_TRACE(key);
    // Cleared for each key, so a refusal logged for an earlier key cannot satisfy the check.
    log_.Clear();
    EXPECT_FALSE(files.SaveDataToFile(Level{}, key));
    EXPECT_TRUE(log_.Contains("FileService: refused the key"));
    EXPECT_FALSE(log_.Contains("file saved"));
    EXPECT_FALSE(files.LoadDataFromFile<Level>(key).has_value());
  }
  // This is where "../escape" would land if it were simply appended to the LevelData folder.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data/Resources/escape.txt"));
  // The key is checked before the folder is created, so refused saves leave nothing on disk.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data/Resources/LevelData"));
  // Letters, digits, underscores, hyphens and single dots inside the name are accepted.
  for (const char* key : {"leveldata12", "Level_2-b", "v1.2"})
    EXPECT_TRUE(FileService::IsPlainKey(key)) << key;
}

TEST_F(PersistenceTest, AFailedWriteIsLoggedAsTheFaultAndNotAsSaved) {
  FileService files;
  files.OnInit();
  // A folder where the file should go: the replacement cannot land.
  const auto file = dir_ / "data/Resources/LevelData/leveldata5.txt";
  // The inner folder keeps the obstacle from being empty, and a folder with content cannot be
  // replaced by a file.
  std::filesystem::create_directories(file / "inside");
  log_.Clear();
  EXPECT_FALSE(files.SaveDataToFile(Level{5, {}}, "leveldata5"));
  EXPECT_TRUE(log_.Contains("FileService: cannot write \"" + file.string() + "\""));
  EXPECT_FALSE(log_.Contains("file saved"));
  // The failed save must leave what was there before untouched.
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PersistenceTest, TheDataFoldersLevelFileComesBeforeTheShippedOne) {
  FileService files;
  files.OnInit();
  std::filesystem::create_directories(dir_ / "content/Resources/LevelData");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // lookup reads it.
  std::ofstream(dir_ / "content/Resources/LevelData/leveldata2.txt") << R"({"levelNumber":2})";
  ASSERT_EQ(FileService::FindLevelFile("leveldata2"),
            dir_ / "content/Resources/LevelData/leveldata2.txt");
  EXPECT_EQ(files.LoadDataFromFile<Level>("leveldata2")->levelNumber, 2);
  ASSERT_TRUE(files.SaveDataToFile(Level{7, {}}, "leveldata2"));
  EXPECT_EQ(FileService::FindLevelFile("leveldata2"),
            dir_ / "data/Resources/LevelData/leveldata2.txt");
  // The shipped file still says 2; the saved copy hides it without changing it.
  EXPECT_EQ(files.LoadDataFromFile<Level>("leveldata2")->levelNumber, 7);
  EXPECT_FALSE(FileService::FindLevelFile("leveldata3").has_value());
  EXPECT_FALSE(FileService::FindLevelFile("../leveldata2").has_value());
}

TEST_F(PersistenceTest, MissingUnreadableOrNonRecordLevelFileGivesNothingWithOneLine) {
  FileService files;
  files.OnInit();
  EXPECT_FALSE(files.LoadDataFromFile<Level>("leveldata404").has_value());
  EXPECT_TRUE(log_.Contains("no level file \"LevelData/leveldata404\""));
  const auto folder = dir_ / "data/Resources/LevelData";
  // Also creates the level folder that the other cases write into.
  std::filesystem::create_directories(folder / "folder.txt");
  struct Case {
    const char* key;
    const char* text;  // null: the file is a folder
    const char* fault;
  };
  // Broken syntax and a top-level array report the same fault, since neither is a record. A value
  // of the wrong type is reported with the name of its field.
  for (const Case& c :
       {Case{"broken", "{oops", "is not a record"}, Case{"list", "[1]", "is not a record"},
        Case{"badvalue", R"({"levelNumber":"three"})", "has a bad value: levelNumber"},
        Case{"folder", nullptr, "cannot read"}}) {
    SCOPED_TRACE(c.key);
    if (c.text) std::ofstream(folder / (std::string(c.key) + ".txt")) << c.text;
    log_.Clear();
    EXPECT_FALSE(files.LoadDataFromFile<Level>(c.key).has_value());
    const std::string file = (folder / (std::string(c.key) + ".txt")).string();
    // The exact count shows that one bad file gives a single fault line and no follow-up messages.
    ASSERT_EQ(log_.lines().size(), 2u);  // the path line and the fault
    EXPECT_NE(log_.lines()[1].text.find("\"" + file + "\""), std::string::npos);
    EXPECT_NE(log_.lines()[1].text.find(c.fault), std::string::npos) << log_.lines()[1].text;
  }
}

}  // namespace
}  // namespace persistence_test
