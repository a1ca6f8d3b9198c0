/*
 * Pins down the JSON text of level records, the checks that accept or refuse a level, and the
 * choice between a shipped level file and an authored one. The format and fault tests work in
 * memory on RecordJson and LevelDataFile::Fault. The fixture's tests go through the disk: Ship
 * writes into a temporary content folder, FileService saves into a temporary data folder, and
 * LevelDataFile::Load has to find the right one. Both folders are process-wide settings in
 * Application, so the fixture sets them before FileService starts and puts the old ones back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/leveleditor/level_data.h"
#include "game/leveleditor/level_data_file.h"
#include "game/leveleditor/level_power_ups.h"
#include "game/services/persistence/file_service.h"

namespace {

// The full text of a default-constructed ObstacleData. A changed member name, member order or
// default breaks the comparison; note the defaults that are not zero, such as
// oscillationDirection.x and activationDistance.
constexpr const char* kNewObstacle =
    R"({"gameElementType":0,"obstacleType":0,"pathDistance":0.0,)"
    R"("position":{"x":0.0,"y":0.0,"z":0.0},"angles":{"x":0.0,"y":0.0,"z":0.0},)"
    R"("scale":{"x":0.0,"y":0.0,"z":0.0},"movementType":0,"oscillationDistance":0.0,)"
    R"("oscillationDirection":{"x":1.0,"y":0.0,"z":0.0},"movementSpeed":0.0,)"
    R"("rotationPoint":{"x":0.0,"y":0.0,"z":0.0},"rotationSpeed":0.0,"activationDistance":120.0})";

TEST(LevelDataFormatTest, RecordsAreWrittenByteForByte) {
  // Empty lists are written out as [] and not left away, with puddles ahead of obstacles.
  EXPECT_EQ(RecordJson::ToJson(LevelData{}), R"({"puddles":[],"obstacles":[]})");
  EXPECT_EQ(RecordJson::ToJson(ObstacleData{}), kNewObstacle);

  LevelData level;
  // The aggregate is filled by position: type, path distance, position, angles, scale. The enum is
  // expected as its number, here 7.
  level.puddles.push_back(PuddleData{GameElementType::ENVIRONMENT,
                                     12.5f,
                                     {1.0f, 0.0f, 40.0f},
                                     {0.0f, 90.0f, 0.0f},
                                     {2.0f, 1.0f, 2.0f}});
  EXPECT_EQ(
      RecordJson::ToJson(level),
      R"({"puddles":[{"puddleType":7,"pathDistance":12.5,"position":{"x":1.0,"y":0.0,"z":40.0},)"
      R"("angles":{"x":0.0,"y":90.0,"z":0.0},"scale":{"x":2.0,"y":1.0,"z":2.0}}],"obstacles":[]})");

  // 0.1f has no exact binary form; widened to double it would print as 0.10000000149. Expecting
  // 0.1 requires the writer to use the short text of the float itself.
  LevelPowerUps powerUps{3, {BoxType::TNT, BoxType::Powerup}, {0.1f, 2.0f}, {1.0f, 3.5f}};
  EXPECT_EQ(RecordJson::ToJson(powerUps),
            R"({"levelNo":3,"boxes":[1,2],"minPos":[0.1,2.0],"maxPos":[1.0,3.5]})");
}

TEST(LevelDataFormatTest, ReadingMatchesNamesAndKeepsDefaults) {
  LevelData level;
  // No activationDistance; names in other cases; an unknown member; an exact name after a
  // case-insensitive one wins because it is applied later.
  const auto read = RecordJson::FromJson(
      R"({"Obstacles":[{"OBSTACLETYPE":1,"obstacleType":2,"position":{"x":-3.5,"z":240},)"
      R"("unknown":[1,2],"scale":{"x":3,"y":3,"z":3}}],"puddles":[]})",
      level);
  ASSERT_TRUE(read.clean());
  ASSERT_EQ(level.obstacles.size(), 1u);
  const ObstacleData& o = level.obstacles[0];
  // OBSTACLETYPE 1 and obstacleType 2 both match this field; the second is applied last and stays.
  EXPECT_EQ(o.obstacleType, ObstacleType::Sphere2);
  // The text gives no y, so the default 0 must survive inside a vector that is partly given; z
  // arrives as an integer and becomes a float.
  EXPECT_EQ(o.position, engine::Vec3(-3.5f, 0.0f, 240.0f));
  EXPECT_EQ(o.scale, engine::Vec3(3.0f));
  EXPECT_EQ(o.activationDistance, 120.0f);
  EXPECT_EQ(o.oscillationDirection, engine::Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(o.movementType, ObstacleMovementType::Static);

  // The round trip is compared as text, which covers each written field without needing an
  // equality operator on the records.
  LevelData back;
  ASSERT_TRUE(RecordJson::FromJson(RecordJson::ToJson(level), back).clean());
  EXPECT_EQ(RecordJson::ToJson(back), RecordJson::ToJson(level));
}

// Runs one table of changes against the same two-obstacle level. The expected texts hold the
// element's index, the field and the offending value, because that is what someone repairing a
// level file needs to find the spot.
TEST(LevelDataFormatTest, FaultsNameTheElementAndTheValue) {
  struct Case {
    const char* what;
    void (*change)(LevelData&);
    const char* fault;  // null: accepted
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case; one that
  // captured would not compile here.
  const Case cases[] = {
      {"a plain obstacle", [](LevelData&) {}, nullptr},
      {"NaN position", [](LevelData& d) { d.obstacles[1].position.y = std::nanf(""); },
       "obstacle 1: position.y NaN is out of range"},
      {"huge scale", [](LevelData& d) { d.obstacles[0].scale.z = 1e30f; },
       "obstacle 0: scale.z 1e+30 is out of range"},
      {"infinite speed", [](LevelData& d) { d.obstacles[0].movementSpeed = INFINITY; },
       "obstacle 0: movementSpeed Infinity is out of range"},
      {"unknown layout",
       [](LevelData& d) { d.obstacles[0].obstacleType = static_cast<ObstacleType>(7); },
       "obstacle 0: obstacleType 7 is not known"},
      {"negative element type",
       [](LevelData& d) { d.puddles.push_back(PuddleData{static_cast<GameElementType>(-1)}); },
       "puddle 0: puddleType -1 is not known"},
      {"too many", [](LevelData& d) { d.obstacles.resize(LevelDataFile::kMaxElements + 1); },
       "more than 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelData data;
    // Obstacle 1 keeps its default scale of zero, so the unchanged case also shows that a zero
    // scale is accepted. Two elements are needed for the NaN case, which must name obstacle 1 and
    // not 0.
    data.obstacles.resize(2);
    data.obstacles[0].scale = engine::Vec3(3.0f);
    c.change(data);
    const auto fault = LevelDataFile::Fault(data);
    if (!c.fault) {
      // Dereferencing the empty optional does no harm here: gtest evaluates the streamed message
      // just when the expectation fails, and then a fault exists.
      EXPECT_FALSE(fault.has_value()) << *fault;
    } else {
      ASSERT_TRUE(fault.has_value());
      EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
  }
}

class LevelDataFileTest : public ::testing::Test {
 protected:
  // Creates the content side alone. The data folder is left missing on purpose of the save test,
  // which expects its file to exist after SaveDataToFile. The cache is cleared and OnInit called
  // after both paths are set, so neither works from the previous folders.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_leveldata_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "content/Resources/LevelData");
    oldContent_ = engine::Application::contentPath();
    oldData_ = engine::Application::persistentDataPath();
    engine::Application::setContentPath((dir_ / "content").string());
    engine::Application::setPersistentDataPath((dir_ / "data").string());
    engine::Resources::ClearCache();
    files_.OnInit();
  }
  void TearDown() override {
    engine::Application::setContentPath(oldContent_);
    engine::Application::setPersistentDataPath(oldData_);
    std::filesystem::remove_all(dir_);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk when
  // Ship returns. Shipping the same level again overwrites its file.
  void Ship(int level, const std::string& text) {
    std::ofstream(dir_ / "content/Resources/LevelData" / (LevelDataFile::Key(level) + ".txt"))
        << text;
  }

  std::filesystem::path dir_;
  std::string oldContent_, oldData_;
  FileService files_;
  // Captures from the fixture's construction on, before SetUp, so a check for an empty log covers
  // the start of FileService too.
  engine::LogCapture log_;
};

TEST_F(LevelDataFileTest, ShippedFileIsReadAndAnAuthoredOneReplacesIt) {
  EXPECT_EQ(LevelDataFile::Key(3), "leveldata3");
  EXPECT_FALSE(LevelDataFile::Load(files_, 3).has_value());
  EXPECT_TRUE(log_.lines().empty());  // a level without a file is normal

  Ship(3, R"({"puddles":[],"obstacles":[{"obstacleType":2,"position":{"x":0,"y":0,"z":50}}]})");
  auto shipped = LevelDataFile::Load(files_, 3);
  ASSERT_TRUE(shipped.has_value());
  ASSERT_EQ(shipped->obstacles.size(), 1u);
  EXPECT_EQ(shipped->obstacles[0].obstacleType, ObstacleType::Sphere2);

  LevelData authored;
  authored.obstacles.resize(2);
  // The authored level has two obstacles and the shipped one has one, so the count read back tells
  // which file was used.
  ASSERT_TRUE(files_.SaveDataToFile(authored, LevelDataFile::Key(3)));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data/Resources/LevelData/leveldata3.txt"));
  EXPECT_EQ(LevelDataFile::Load(files_, 3)->obstacles.size(), 2u);
}

// The texts fail at different stages: some are valid JSON with a value out of range or an unknown
// enum number, others have the wrong type or break off early. Whatever the stage, Load must return
// nothing and report it once.
TEST_F(LevelDataFileTest, BadFilesAreRefusedWithOneErrorLine) {
  const char* texts[] = {
      R"({"puddles":[],"obstacles":[{"scale":{"x":1e30,"y":1,"z":1}}]})",
      R"({"puddles":[],"obstacles":[{"position":{"x":"NaN","y":0,"z":0}}]})",
      R"({"puddles":[],"obstacles":[{"obstacleType":9}]})",
      R"({"puddles":[],"obstacles":[{"obstacleType":"wall"}]})",
      R"({"puddles":[],"obstacles":[)",
      "",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Ship(1, text);
    // Without clearing, the errors of earlier texts would be counted again and the expected total
    // of 1 would fail from the second text on.
    log_.Clear();
    EXPECT_FALSE(LevelDataFile::Load(files_, 1).has_value());
    int errors = 0;
    for (const auto& line : log_.lines()) {
      // Lines of other levels are allowed and not counted; an error line has to name the file.
      if (line.level != engine::LogLevel::Error) continue;
      ++errors;
      EXPECT_NE(line.text.find("leveldata1.txt"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1);
  }
}

}  // namespace
