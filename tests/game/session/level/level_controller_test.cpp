/*
 * Tests how the level controller picks a level template, places its contents and reports progress.
 * Most tests write small level files, build a controller and read the session it filled; placement
 * happens in the constructor, so files and the player's level have to be set first. Execute is
 * then called by hand to check the progress events. The last group adds obstacle data files in two
 * folders and covers which file a level uses and what remains of a level when its file is bad.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "game/session/level/level_controller.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_view_controller.h"
#include "game/views/obstacles/obstacle_view_controller.h"
#include "tests/game/session/level/level_fixture.h"

namespace {

using engine::Vec3;

// The order of the fields matters, since the table below fills them by position.
struct TemplateCase {
  int level, maxLevels, tutorials, expected;
};

// Up to maxLevels a level plays its own template. Beyond that the table follows tutorials + 1 +
// (level - maxLevels - 1) % (maxLevels - tutorials): level 9 of 5 after 1 tutorial gives 2 + 3 % 4
// = 5, and level 10 gives 2 + 4 % 4 = 2, so the tutorial does not come round again.
TEST(LevelTemplateNumber, CyclesThroughTheTemplatesAfterTheTutorials) {
  const TemplateCase cases[] = {
      {1, 4, 0, 1},
      {4, 4, 0, 4},
      {5, 4, 0, 1},
      {6, 4, 0, 2},
      {9, 4, 0, 1},
      {12, 4, 0, 4},
      {5, 5, 1, 5},
      {6, 5, 1, 2},
      {9, 5, 1, 5},
      {10, 5, 1, 2},
      // A damaged record, or no template after the tutorials: never 0, never a division by 0.
      {0, 4, 0, 1},
      {-7, 4, 0, 1},
      {8, 2, 2, 2},
      {3, 0, 0, 1},
  };
  for (const TemplateCase& c : cases) {
    EXPECT_EQ(LevelController::TemplateNumber(c.level, c.maxLevels, c.tutorials), c.expected)
        << "level " << c.level << " of " << c.maxLevels << " after " << c.tutorials << " tutorials";
  }
}

class LevelControllerTest : public LevelTest {
 protected:
  // Writes four levels that differ in length, so each can be told apart. Level n ends at z 100n
  // and has ground at y 0 from z -20 to 300n + 50, for level 1 an end at 100 and ground up to 350.
  // The second spawn, being the last, is the main enemy.
  void WriteSimpleLevels() {
    for (int n = 1; n <= 4; ++n) {
      WriteLevel(n, LevelTree("Level" + std::to_string(n), {{0, 0, 0}, {0, 0, 50}}, 100.0f * n,
                              {{0, -20, 300 * n + 50.0f}}));
    }
  }
};

TEST_F(LevelControllerTest, BuildsTheTemplateOfThePlayersLevel) {
  WriteSimpleLevels();
  Dbg::isLoggable = true;
  struct Case {
    int level;
    const char* templateName;
    const char* logLine;
  };
  // Level 4 still has a template of its own; level 5 wraps to template 1, and only then does the
  // log line carry the extra number. The strings have to match the controller's log text to the
  // letter.
  const Case cases[] = {
      {4, "Level4", "Initialize Level Controller => Crated Level: 4</color>"},
      {5, "Level1", "Initialize Level Controller => Crated Level: 5 temp: 1</color>"},
  };
  for (const Case& c : cases) {
    game->setSessionData(std::make_unique<SessionData>());
    game->playerData()->Level = c.level;
    engine::LogCapture log;
    LevelController controller(*game);
    ASSERT_NE(session().level, nullptr);
    EXPECT_EQ(session().level->gameObject().name(), c.templateName);
    EXPECT_TRUE(log.Contains("[LevelController] : Initialize Level Controller</color>"));
    EXPECT_TRUE(log.Contains(c.logLine)) << c.level;
  }
}

TEST_F(LevelControllerTest, PlacesCharactersInSpawnOrderAndTheFinishAtTheEnd) {
  // Player on the ground, an enemy on the ground, the main enemy over a gap at its own height.
  WriteLevel(1,
             LevelTree("Level1", {{0, 3, 0}, {2, 6, 40}, {-1, 4, 200}}, 120, {{0.5f, -10, 150}}));
  game->playerData()->Level = 1;
  // The ground has its top at y 0.5 and ends at z 150. The spawns at z 0 and 40 are therefore
  // dropped onto it, while the one at z 200 finds none and keeps its y of 4.
  LevelController controller(*game);

  ASSERT_EQ(session().characters.size(), 3u);
  auto* player = session().player;
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(session().characters[0], player);
  auto* enemy = dynamic_cast<EnemyViewController*>(session().characters[1]);
  auto* mainEnemy = dynamic_cast<EnemyViewController*>(session().characters[2]);
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(mainEnemy, nullptr);
  EXPECT_EQ(session().mainEnemy, mainEnemy);
  EXPECT_EQ(player->gameElementType, GameElementType::PLAYER);
  EXPECT_EQ(enemy->gameElementType, GameElementType::ENEMY);

  // Compares by distance, since positions that went through a ray hit need not match to the last
  // bit.
  auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; };
  EXPECT_TRUE(near(player->transform().position(), Vec3(0, 1.5f, 0)));  // 1 above the ground point
  // The agent keeps a position of its own, which has to agree with the transform from the start.
  EXPECT_TRUE(near(player->agent().position, Vec3(0, 1.5f, 0)));
  EXPECT_TRUE(near(enemy->transform().position(), Vec3(2, 0.5f, 40)));
  EXPECT_TRUE(near(mainEnemy->transform().position(), Vec3(-1, 4, 200)));  // no ground under it
  EXPECT_NEAR(enemy->transform().eulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(&player->transform().parent()->gameObject(), &main->gameObject());

  // The start position is the raw spawn point at y 3, not the place on the ground where the player
  // was put.
  EXPECT_EQ(session().startPos, Vec3(0, 3, 0));
  EXPECT_FLOAT_EQ(session().levelLength, 120.0f);
  ASSERT_NE(session().finishLine, nullptr);
  EXPECT_TRUE(near(session().finishLine->transform().position(), Vec3(0, 0, 120)));
  EXPECT_TRUE(session().finishLine->alive);
}

TEST_F(LevelControllerTest, PlayerSpawnKeepsItsRotation) {
  nlohmann::json tree = LevelTree("Level1", {{0, 0, 0}, {0, 0, 60}}, 80, {{0, -10, 100}});
  // The spawn parent is the tree's first child and the player's spawn the first child of that. The
  // edit has to come before WriteLevel, which saves the tree.
  tree["children"][0]["children"][0]["rotation"] = {0, 30, 0};
  WriteLevel(1, tree);
  LevelController controller(*game);
  EXPECT_NEAR(session().player->transform().eulerAngles().y, 30.0f, 1e-3f);
}

// Records the progress of every UPDATE_PROGRESS publication.
struct ProgressLog {
  std::vector<float> values;
  void OnProgress(const EventPayload* data) {
    // -1 stays in the list when the event has no payload or no progress entry, so a malformed
    // publication shows up as a wrong value.
    float p = -1.0f;
    if (data) data->TryGet("progress", p);
    values.push_back(p);
  }
};

TEST_F(LevelControllerTest, PublishesProgressWhilePlayable) {
  WriteLevel(1, LevelTree("Level1", {{0, 0, 10}, {0, 0, 150}}, 110, {{0, -10, 200}}));
  LevelController controller(*game);
  // Subscribed after construction on purpose of the count: building the controller publishes a 0
  // of its own, which would otherwise be the first entry.
  ProgressLog log;
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS,
                            GameEventHandler(&log, &ProgressLog::OnProgress));

  controller.Execute();
  EXPECT_TRUE(log.values.empty());  // not playable yet

  session().isPlayable = true;
  engine::Transform& player = session().player->transform();
  const Vec3 start = player.position();
  controller.Execute();
  // The start is at z 10 and the end at 110, so the course is 100 long and 50 forward gives 0.5.
  // The 3 across and 7 up must not count.
  player.setPosition(start + Vec3(3, 7, 50));
  controller.Execute();
  player.setPosition(start + Vec3(0, 0, 130));
  controller.Execute();
  ASSERT_EQ(log.values.size(), 3u);
  EXPECT_FLOAT_EQ(log.values[0], 0.0f);
  EXPECT_FLOAT_EQ(log.values[1], 0.5f);
  EXPECT_FLOAT_EQ(log.values[2], 1.3f);  // past the end point it keeps counting
  EXPECT_FLOAT_EQ(game->playerData()->levelProgress(), 1.3f);

  session().isPlayable = false;
  controller.Execute();
  EXPECT_EQ(log.values.size(), 3u);
}

TEST_F(LevelControllerTest, ConstructionResetsProgress) {
  WriteLevel(1, LevelTree("Level1", {{0, 0, 0}, {0, 0, 50}}, 100, {{0, -10, 100}}));
  // A value left from an earlier run. The log subscribes before the controller is built here,
  // because the single 0 it expects is published by the constructor.
  game->playerData()->setLevelProgress(0.8f);
  ProgressLog log;
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS,
                            GameEventHandler(&log, &ProgressLog::OnProgress));
  LevelController controller(*game);
  EXPECT_EQ(log.values, std::vector<float>{0.0f});
}

TEST_F(LevelControllerTest, AnEndPointOnTheStartLineGivesNoProgress) {
  // Start and end both lie at z 0, so the length is 0. With the player 20 ahead, a plain division
  // would give infinity; the progress has to stay 0.
  WriteLevel(1, LevelTree("Level1", {{0, 0, 0}, {0, 0, 50}}, 0, {{0, -10, 100}}));
  LevelController controller(*game);
  session().isPlayable = true;
  session().player->transform().setPosition(Vec3(0, 0, 20));
  controller.Execute();
  EXPECT_EQ(game->playerData()->levelProgress(), 0.0f);
}

TEST_F(LevelControllerTest, AMissingTemplateIsLoggedAndPlacesNothing) {
  RemoveLevel(3);
  game->playerData()->Level = 3;
  engine::LogCapture log;
  LevelController controller(*game);
  // The log has to name the template path, so that the missing one can be found from the message.
  EXPECT_TRUE(log.Contains("Levels/Level3"));
  EXPECT_EQ(session().level, nullptr);
  EXPECT_TRUE(session().characters.empty());
  session().isPlayable = true;
  controller.Execute();  // nothing to measure, nothing breaks
}

TEST_F(LevelControllerTest, ALevelWithoutEnemySpawnsHasNoMainEnemy) {
  // With a single spawn the last one is also the player's, and the player must not be taken for
  // the main enemy.
  WriteLevel(1, LevelTree("Level1", {{0, 0, 0}}, 100, {{0, -10, 100}}));
  LevelController controller(*game);
  EXPECT_EQ(session().characters.size(), 1u);
  EXPECT_EQ(session().mainEnemy, nullptr);
}

}  // namespace

namespace {

class LevelDataPlacementTest : public LevelControllerTest {
 protected:
  // Replaces an existing file. The stream is a temporary that closes at the end of the statement,
  // so the text is on disk before a controller reads it.
  void WriteData(const std::filesystem::path& folder, int level, const std::string& text) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ("leveldata" + std::to_string(level) + ".txt")) << text;
  }
  std::filesystem::path Shipped() const { return dir_ / "Resources" / "LevelData"; }
  std::filesystem::path Authored() const { return dir_ / "data" / "Resources" / "LevelData"; }
  std::vector<ObstacleViewController*> Obstacles() const {
    return main->gameObject().GetComponentsInChildren<ObstacleViewController>();
  }
  // Builds one obstacle entry with y fixed at 1, a turn of 90 degrees about y and the same scale
  // on all axes. Numbers are written with six decimals, 1.5 as 1.500000.
  static std::string Obstacle(int type, float x, float z, float s) {
    const std::string sx = std::to_string(s);
    return R"({"obstacleType":)" + std::to_string(type) + R"(,"position":{"x":)" +
           std::to_string(x) + R"(,"y":1,"z":)" + std::to_string(z) +
           R"(},"angles":{"x":0,"y":90,"z":0},"scale":{"x":)" + sx + R"(,"y":)" + sx + R"(,"z":)" +
           sx + "}}";
  }
  // Starts a level from an empty session. The controller is kept in a member so that it outlives
  // this call; on a second call the new one is built before the old one is destroyed.
  void Build(int level) {
    game->setSessionData(std::make_unique<SessionData>());
    game->playerData()->Level = level;
    controller_ = std::make_unique<LevelController>(*game);
  }
  std::unique_ptr<LevelController> controller_;
};

TEST_F(LevelDataPlacementTest, ObstaclesComeFromTheLevelsDataFile) {
  WriteSimpleLevels();
  // Clears the folder first, so that only the data written by this test can supply obstacles.
  std::filesystem::remove_all(Shipped());
  WriteData(Shipped(), 1,
            R"({"puddles":[],"obstacles":[)" + Obstacle(0, -5, 30, 2) + "," +
                Obstacle(1, 4, 40, 1) + "," + Obstacle(2, 0, 60, 1.5f) + "]}");
  Build(1);
  const auto obstacles = Obstacles();
  ASSERT_EQ(obstacles.size(), 3u);
  ASSERT_NE(session().levelData, nullptr);
  EXPECT_EQ(session().levelData->obstacles.size(), 3u);
  const ObstacleViewController* wall = obstacles[0];
  EXPECT_EQ(wall->obstacleData.obstacleType, ObstacleType::Square3x3);
  EXPECT_EQ(wall->gameObject().name(), "Obstacle");
  EXPECT_NEAR(wall->transform().position().x, -5.0f, 1e-4f);
  EXPECT_NEAR(wall->transform().position().z, 30.0f, 1e-4f);
  EXPECT_NEAR(wall->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(wall->transform().localScale(), Vec3(2.0f));
  ASSERT_EQ(wall->transform().childCount(), 9);
  // Laid out at the template's scale, then scaled with the root.
  const Vec3 middle = wall->transform().GetChild(4)->localPosition();
  // Index 4 is the middle of the nine pieces. Its local height stays 0.51 although the root is
  // scaled by 2, which puts it 1.02 above the root in the world.
  EXPECT_NEAR(middle.y, 0.51f, 1e-5f);
  EXPECT_EQ(obstacles[1]->obstacleData.obstacleType, ObstacleType::Cube2x2x2);
  EXPECT_EQ(obstacles[1]->transform().childCount(), 8);
  EXPECT_EQ(obstacles[2]->obstacleData.obstacleType, ObstacleType::Sphere2);
  EXPECT_EQ(obstacles[2]->transform().childCount(), 2);

  // The level after the last template plays template 1's file; its own file wins when it has one.
  for (ViewController* view : main->gameObject().GetComponentsInChildren<ViewController>())
    view->Reset();
  // The views were reset first because Obstacles() searches everything under the main object;
  // without that the three from level 1 would be counted again.
  Build(5);
  EXPECT_EQ(Obstacles().size(), 3u);
  for (ViewController* view : main->gameObject().GetComponentsInChildren<ViewController>())
    view->Reset();
  WriteData(Authored(), 5, R"({"puddles":[],"obstacles":[)" + Obstacle(2, 0, 50, 1) + "]}");
  Build(5);
  // Level 5 has a file of its own now, so it no longer falls back to template 1's three obstacles.
  ASSERT_EQ(Obstacles().size(), 1u);
  EXPECT_EQ(Obstacles()[0]->obstacleData.obstacleType, ObstacleType::Sphere2);
}

TEST_F(LevelDataPlacementTest, ABadFileLeavesOnlyTheObstaclesOut) {
  WriteSimpleLevels();
  // Three ways to fail: a number that parses but is far out of range, a string where a number
  // belongs, and JSON that breaks off. All three must end in the same state.
  const char* texts[] = {
      R"({"puddles":[],"obstacles":[{"scale":{"x":1e30,"y":1,"z":1}}]})",
      R"({"puddles":[],"obstacles":[{"position":{"x":"NaN","y":0,"z":0}}]})",
      R"({"puddles":[],"obstacles":[)",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    for (ViewController* view : main->gameObject().GetComponentsInChildren<ViewController>())
      view->Reset();
    WriteData(Authored(), 2, text);
    // A new capture for each text, so that the count below covers one build only.
    engine::LogCapture log;
    Build(2);
    int errors = 0;
    for (const auto& line : log.lines()) {
      if (line.level != engine::LogLevel::Error) continue;
      ++errors;
      EXPECT_NE(line.text.find((Authored() / "leveldata2.txt").string()), std::string::npos)
          << line.text;
    }
    // Exactly one error per bad file, and the loop above checks that it names the file's full
    // path.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Obstacles().empty());
    // The data is dropped as a whole, not kept half read, while the player, the main enemy and the
    // finish line are still placed.
    EXPECT_EQ(session().levelData, nullptr);
    EXPECT_NE(session().player, nullptr);
    EXPECT_NE(session().mainEnemy, nullptr);
    EXPECT_NE(session().finishLine, nullptr);
  }
}

}  // namespace
