#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "game/session/level/level_controller.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_view_controller.h"
#include "tests/game/session/level/level_fixture.h"

namespace {

using engine::Vec3;

struct TemplateCase {
  int level, maxLevels, tutorials, expected;
};

TEST(LevelTemplateNumber, CyclesThroughTheTemplatesAfterTheTutorials) {
  const TemplateCase cases[] = {
      {1, 4, 0, 1}, {4, 4, 0, 4}, {5, 4, 0, 1}, {6, 4, 0, 2}, {9, 4, 0, 1}, {12, 4, 0, 4},
      {5, 5, 1, 5}, {6, 5, 1, 2}, {9, 5, 1, 5}, {10, 5, 1, 2},
      // A damaged record, or no template after the tutorials: never 0, never a division by 0.
      {0, 4, 0, 1}, {-7, 4, 0, 1}, {8, 2, 2, 2}, {3, 0, 0, 1},
  };
  for (const TemplateCase& c : cases) {
    EXPECT_EQ(LevelController::TemplateNumber(c.level, c.maxLevels, c.tutorials), c.expected)
        << "level " << c.level << " of " << c.maxLevels << " after " << c.tutorials << " tutorials";
  }
}

class LevelControllerTest : public LevelTest {
 protected:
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
  WriteLevel(1, LevelTree("Level1", {{0, 3, 0}, {2, 6, 40}, {-1, 4, 200}}, 120,
                          {{0.5f, -10, 150}}));
  game->playerData()->Level = 1;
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

  auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; };
  EXPECT_TRUE(near(player->transform().position(), Vec3(0, 1.5f, 0)));  // 1 above the ground point
  EXPECT_TRUE(near(player->agent().position, Vec3(0, 1.5f, 0)));
  EXPECT_TRUE(near(enemy->transform().position(), Vec3(2, 0.5f, 40)));
  EXPECT_TRUE(near(mainEnemy->transform().position(), Vec3(-1, 4, 200)));  // no ground under it
  EXPECT_NEAR(enemy->transform().eulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(&player->transform().parent()->gameObject(), &main->gameObject());

  EXPECT_EQ(session().startPos, Vec3(0, 3, 0));
  EXPECT_FLOAT_EQ(session().levelLength, 120.0f);
  ASSERT_NE(session().finishLine, nullptr);
  EXPECT_TRUE(near(session().finishLine->transform().position(), Vec3(0, 0, 120)));
  EXPECT_TRUE(session().finishLine->alive);
}

TEST_F(LevelControllerTest, PlayerSpawnKeepsItsRotation) {
  nlohmann::json tree = LevelTree("Level1", {{0, 0, 0}, {0, 0, 60}}, 80, {{0, -10, 100}});
  tree["children"][0]["children"][0]["rotation"] = {0, 30, 0};
  WriteLevel(1, tree);
  LevelController controller(*game);
  EXPECT_NEAR(session().player->transform().eulerAngles().y, 30.0f, 1e-3f);
}

// Records the progress of every UPDATE_PROGRESS publication.
struct ProgressLog {
  std::vector<float> values;
  void OnProgress(const EventPayload* data) {
    float p = -1.0f;
    if (data) data->TryGet("progress", p);
    values.push_back(p);
  }
};

TEST_F(LevelControllerTest, PublishesProgressWhilePlayable) {
  WriteLevel(1, LevelTree("Level1", {{0, 0, 10}, {0, 0, 150}}, 110, {{0, -10, 200}}));
  LevelController controller(*game);
  ProgressLog log;
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS, GameEventHandler(&log, &ProgressLog::OnProgress));

  controller.Execute();
  EXPECT_TRUE(log.values.empty());  // not playable yet

  session().isPlayable = true;
  engine::Transform& player = session().player->transform();
  const Vec3 start = player.position();
  controller.Execute();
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
  game->playerData()->setLevelProgress(0.8f);
  ProgressLog log;
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS, GameEventHandler(&log, &ProgressLog::OnProgress));
  LevelController controller(*game);
  EXPECT_EQ(log.values, std::vector<float>{0.0f});
}

TEST_F(LevelControllerTest, AnEndPointOnTheStartLineGivesNoProgress) {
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
  EXPECT_TRUE(log.Contains("Levels/Level3"));
  EXPECT_EQ(session().level, nullptr);
  EXPECT_TRUE(session().characters.empty());
  session().isPlayable = true;
  controller.Execute();  // nothing to measure, nothing breaks
}

TEST_F(LevelControllerTest, ALevelWithoutEnemySpawnsHasNoMainEnemy) {
  WriteLevel(1, LevelTree("Level1", {{0, 0, 0}}, 100, {{0, -10, 100}}));
  LevelController controller(*game);
  EXPECT_EQ(session().characters.size(), 1u);
  EXPECT_EQ(session().mainEnemy, nullptr);
}

}  // namespace
