/*
 * Saves a small level built in the scene and checks both the file and the records left on the
 * views. The saver gets the course path and the parent of all elements; it has to find the two
 * containers below that parent, take each element's placement from its transform and measure its
 * distance along the path. The result is read back through a separate FileService, as the game
 * would load it. The data folder is redirected before any save, and a refused save must leave the
 * earlier file as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/path/course_path.h"
#include "game/leveleditor/level_data_file.h"
#include "game/leveleditor/tools/level_data_saver.h"
#include "game/services/persistence/file_service.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/obstacles/obstacle_view_controller.h"

namespace {
using engine::Vec3;

class LevelDataSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_saver_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    oldData_ = engine::Application::persistentDataPath();
    engine::Application::setPersistentDataPath(dir_.string());
    engine::Runtime::Get().Reset();
    auto& scene = engine::Runtime::Get().scene();
    path = scene.CreateObject("Course")->AddComponent<engine::CoursePath>();
    // A straight course along z from the origin, so an element's path distance equals its z: 30
    // for the puddle and 40 for the wall below.
    path->points = {{0, 0, 0}, {0, 0, 100}};
    elements = scene.CreateObject("LevelElements");
    puddles = scene.CreateObject("Puddles", &elements->transform());
    obstacles = scene.CreateObject("Obstacles", &elements->transform());
    saver = scene.CreateObject("Saver")->AddComponent<LevelDataSaver>();
    saver->coursePath = path;
    saver->levelElements = &elements->transform();
  }
  void TearDown() override {
    // Destroys the scene's objects, after which the fixture's raw pointers must not be used.
    engine::Runtime::Get().Reset();
    engine::Application::setPersistentDataPath(oldData_);
    std::filesystem::remove_all(dir_);
  }
  // Fills just the type and the speed of the view's record. The placement is set on the transform
  // alone, so placement values found in the record after a save must have been copied by the
  // saver.
  ObstacleViewController* AddObstacle(Vec3 at, ObstacleType type) {
    engine::GameObject* go =
        engine::Runtime::Get().scene().CreateObject("O", &obstacles->transform());
    go->transform().setPosition(at);
    go->transform().setLocalScale({1.5f, 1.5f, 1.5f});
    auto* view = go->AddComponent<ObstacleViewController>();
    view->obstacleData.obstacleType = type;
    view->obstacleData.movementSpeed = 3.0f;
    return view;
  }
  // Spells the path out by hand and not through LevelDataFile, so a change of folder or file name
  // fails the test.
  std::filesystem::path File(int level) const {
    return dir_ / "Resources" / "LevelData" / ("leveldata" + std::to_string(level) + ".txt");
  }
  // A file that cannot be opened reads as empty text, so callers first make sure that a save
  // succeeded.
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  std::string oldData_;
  // Owned by the scene, like the objects below; the fixture merely points at them.
  engine::CoursePath* path = nullptr;
  engine::GameObject* elements = nullptr;
  engine::GameObject* puddles = nullptr;
  engine::GameObject* obstacles = nullptr;
  LevelDataSaver* saver = nullptr;
};

TEST_F(LevelDataSaverTest, LevelSevenIsWrittenToLeveldata7WithTheObstaclesOwnRecords) {
  engine::GameObject* puddle =
      engine::Runtime::Get().scene().CreateObject("P", &puddles->transform());
  puddle->transform().setPosition({2, 0, 30});
  puddle->AddComponent<GameElementViewController>()->gameElementType = GameElementType::ENVIRONMENT;
  ObstacleViewController* wall = AddObstacle({-3, 1, 40}, ObstacleType::Square3x3);
  AddObstacle({4, 1.5f, 70}, ObstacleType::Sphere2);
  wall->transform().setEulerAngles({0, 90, 0});

  saver->levelNo = 7;
  ASSERT_TRUE(saver->SaveLevelData());
  // The test never sets these two fields, so SaveLevelData must have looked them up under
  // levelElements.
  EXPECT_EQ(saver->puddles, &puddles->transform());
  EXPECT_EQ(saver->obstalces, &obstacles->transform());
  ASSERT_TRUE(std::filesystem::exists(File(7)));
  // The temporary name used while writing must be gone once the save has finished.
  EXPECT_FALSE(std::filesystem::exists(File(7).string() + ".tmp"));
  // The view's own record got the placement; its other fields were kept.
  EXPECT_NEAR(wall->obstacleData.pathDistance, 40.0f, 0.05f);
  // Position and scale are copied, so they match exactly; the distance is measured along the path
  // and the angle goes through a rotation, so those two get a tolerance.
  EXPECT_EQ(wall->obstacleData.position, Vec3(-3, 1, 40));
  EXPECT_NEAR(wall->obstacleData.angles.y, 90.0f, 1e-3f);
  EXPECT_EQ(wall->obstacleData.scale, Vec3(1.5f, 1.5f, 1.5f));

  FileService files;
  files.OnInit();
  const auto back = LevelDataFile::Load(files, 7);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->puddles.size(), 1u);
  EXPECT_EQ(back->puddles[0].puddleType, GameElementType::ENVIRONMENT);
  EXPECT_NEAR(back->puddles[0].pathDistance, 30.0f, 0.05f);
  ASSERT_EQ(back->obstacles.size(), 2u);
  // Records follow the order of the container's children: the sphere was added second and comes
  // back as element 1.
  EXPECT_EQ(back->obstacles[1].obstacleType, ObstacleType::Sphere2);
  EXPECT_EQ(back->obstacles[1].position, Vec3(4, 1.5f, 70));
  // The speed exists in the view's record and not in the transform, so finding it in the file
  // shows that the whole record was written.
  EXPECT_EQ(back->obstacles[1].movementSpeed, 3.0f);
  // The record is stored as a single line without a line break at the end.
  EXPECT_EQ(Read(File(7)).find('\n'), std::string::npos);
}

TEST_F(LevelDataSaverTest, MissingContainersOrViewsRefuseAndKeepThePreviousFile) {
  AddObstacle({0, 1, 20}, ObstacleType::Cube2x2x2);
  saver->levelNo = 3;
  ASSERT_TRUE(saver->SaveLevelData());
  const std::string before = Read(File(3));

  engine::LogCapture log;
  // One child without a view refuses the whole save, although the other obstacle is fine; leaving
  // it out would silently drop an element from the level.
  engine::Runtime::Get().scene().CreateObject("NotAnObstacle", &obstacles->transform());
  EXPECT_FALSE(saver->SaveLevelData());
  EXPECT_TRUE(log.Contains("\"NotAnObstacle\" has no obstacle view"));
  EXPECT_EQ(Read(File(3)), before);

  saver->levelElements = &puddles->transform();  // no children
  EXPECT_FALSE(saver->SaveLevelData());
  saver->levelElements = nullptr;
  EXPECT_FALSE(saver->SaveLevelData());
  EXPECT_EQ(Read(File(3)), before);
}

}  // namespace
