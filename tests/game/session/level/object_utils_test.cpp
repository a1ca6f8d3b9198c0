/*
 * Calls the ObjectUtils creation helpers against a running Main and checks both the object that
 * comes back and what the session record then holds. The fixture gives a test an empty session, so
 * the exact contents compared for characters, multipliers and finishLine come from that test's own
 * calls. Created objects hang under Main and are copies of prefab templates held by the pool. The
 * last two tests watch that pool directly, by its idle count and by the address of a reused copy.
 */
#include <string>

#include "engine/core/transform.h"
#include "engine/render/world_text.h"
#include "game/services/pool/object_pool.h"
#include "game/session/level/object_utils.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "tests/game/session/level/level_fixture.h"

namespace {

using engine::Vec3;

// Compares by distance with an absolute tolerance, so rounding in transform arithmetic passes
// while a misplaced object does not.
bool Near(Vec3 a, Vec3 b) {
  return glm::length(a - b) < 1e-4f;
}

using ObjectUtilsTest = LevelTest;

TEST_F(ObjectUtilsTest, PlayerStandsAboveItsPointAndLeadsTheCharacters) {
  engine::GameObject* go = ObjectUtils::CreatePlayer(Vec3(1, 2, 3), Vec3(2), Vec3(0, 90, 0));
  ASSERT_NE(go, nullptr);
  auto* player = go->GetComponent<PlayerViewController>();
  EXPECT_EQ(session().player, player);
  // Compares the whole vector, so the player has to be both the first entry and the sole one.
  EXPECT_EQ(session().characters, std::vector<CharacterViewController*>{player});
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(&go->transform().parent()->gameObject(), &main->gameObject());
  // The spawn point's y of 2 becomes 3: the player is placed one unit above the point it is given.
  EXPECT_TRUE(Near(go->transform().localPosition(), Vec3(1, 3, 3)));
  EXPECT_TRUE(Near(go->transform().localScale(), Vec3(2)));
  EXPECT_NEAR(go->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(player->gameElementType, GameElementType::PLAYER);
  EXPECT_EQ(player->gameData, game);
  // The agent keeps a position of its own beside the transform, so it has to start at the same
  // lifted point.
  EXPECT_TRUE(Near(player->agent().position, Vec3(1, 3, 3)));
}

TEST_F(ObjectUtilsTest, ClonesJoinNoCrowdButKeepTheirPlaceInIt) {
  struct Case {
    bool isPlayer;
    const char* templateName;
  };
  // The isPlayer flag picks the template, which shows in the object's name; the placement is the
  // same for both kinds.
  for (const Case c : {Case{true, "CloneCharacter1"}, Case{false, "EnemyCloneCharacter"}}) {
    engine::GameObject* go =
        ObjectUtils::CreateClones(Vec3(0, 1, 10), Vec3(1), Vec3(0), Vec3(0.15f, 0, 0), c.isPlayer);
    ASSERT_NE(go, nullptr) << c.templateName;
    EXPECT_EQ(go->name(), c.templateName);
    auto* clone = go->GetComponent<CloneViewController>();
    // Position plus offset gives 0 + 0.15 = 0.15 in x, and the offset is also stored on the clone
    // as its place in the crowd.
    EXPECT_TRUE(Near(go->transform().position(), Vec3(0.15f, 1, 10)));
    EXPECT_EQ(clone->offset, Vec3(0.15f, 0, 0));
    EXPECT_EQ(clone->characterState, CharacterState::Idle);
    EXPECT_TRUE(clone->alive);
  }
  // Checked after both passes, so neither kind of clone has registered itself as a session
  // character.
  EXPECT_TRUE(session().characters.empty());
}

TEST_F(ObjectUtilsTest, RingsShowTheirValueAndJoinTheSession) {
  engine::GameObject* go = ObjectUtils::CreateMultiplierRings(Vec3(2, 3, 40), Vec3(5), 3);
  ASSERT_NE(go, nullptr);
  auto* ring = go->GetComponent<MultiplierViewController>();
  EXPECT_EQ(ring->multiplierValue, 3);
  ASSERT_NE(ring->text, nullptr);
  EXPECT_EQ(ring->text->text, "+3");
  EXPECT_FALSE(ring->hasMultiplied);
  EXPECT_EQ(session().multipliers, std::vector<MultiplierViewController*>{ring});
  EXPECT_TRUE(Near(go->transform().position(), Vec3(2, 3, 40)));
  EXPECT_TRUE(Near(go->transform().localScale(), Vec3(1)));  // the scale is not applied
}

TEST_F(ObjectUtilsTest, FinishLineIsRecordedAtItsPlace) {
  engine::GameObject* go = ObjectUtils::CreateFinishLine(Vec3(0, 0, 300), Vec3(1), Vec3(0));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(session().finishLine, go->GetComponent<GameElementViewController>());
  EXPECT_TRUE(Near(go->transform().position(), Vec3(0, 0, 300)));
  EXPECT_EQ(session().finishLine->gameElementType, GameElementType::FINISHLINE);
}

TEST_F(ObjectUtilsTest, EffectsAndElementsArePlacedAndShown) {
  struct Case {
    const char* what;
    engine::GameObject* go;
    Vec3 position;
  };
  // Creates the seven objects before the first check, so they are alive together. The last row
  // takes no position and is expected at the origin.
  const Case cases[] = {
      {"DeathFXBlue", ObjectUtils::CreateObject(Vec3(1, 2, 3), "DeathFXBlue"), Vec3(1, 2, 3)},
      {"DeathFXRed", ObjectUtils::CreateObject(Vec3(4, 5, 6), "DeathFXRed"), Vec3(4, 5, 6)},
      {"Explosion", ObjectUtils::CreateExplosion(Vec3(0, 1, 2)), Vec3(0, 1, 2)},
      {"Obstacle", ObjectUtils::CreateObstacle(Vec3(3, 1.5f, 30), Vec3(3), Vec3(0, 45, 0)),
       Vec3(3, 1.5f, 30)},
      {"element", ObjectUtils::CreateGameElementObject(Vec3(0, 0, 9), Vec3(1), Vec3(0), "Obstacle"),
       Vec3(0, 0, 9)},
      {"line", ObjectUtils::CreateLine(Vec3(0, 0, 8), Vec3(1), Vec3(0), "Obstacle"), Vec3(0, 0, 8)},
      {"LineRenderer", ObjectUtils::CreateLineRenderer(), Vec3(0)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.go, nullptr) << c.what;
    EXPECT_TRUE(c.go->activeInHierarchy()) << c.what;
    EXPECT_EQ(&c.go->transform().parent()->gameObject(), &main->gameObject()) << c.what;
    EXPECT_TRUE(Near(c.go->transform().position(), c.position)) << c.what;
  }
  // Index 3 is the Obstacle row, made with scale 3; a row inserted above it would point this check
  // at another object.
  EXPECT_TRUE(Near(cases[3].go->transform().localScale(), Vec3(3)));
}

TEST_F(ObjectUtilsTest, MissingTemplatesAndViewsPlaceNothing) {
  // A template with a name and no components: it can be loaded and copied, but the copy has no
  // ViewController to return.
  WritePrefab("NoView", {{"name", "NoView"}});
  engine::LogCapture log;
  EXPECT_EQ(ObjectUtils::CreateObject(Vec3(0), "NoSuchThing"), nullptr);
  EXPECT_EQ(ObjectUtils::CreateObject(Vec3(0), "NoView"), nullptr);
  EXPECT_TRUE(log.Contains("\"Prefabs/NoView\" has no ViewController"));
  // The viewless copy went back to the pool instead of being left in the scene.
  const PooledObject* pool = ObjectPool::GetInstance().Find("Prefabs/NoView");
  ASSERT_NE(pool, nullptr);
  // One idle copy means the rejected one was handed back.
  EXPECT_EQ(pool->idleCount(), 1u);
  // A second helper takes the same path. The count staying at 1 means it borrowed that copy and
  // returned it.
  EXPECT_EQ(ObjectUtils::CreateGameElementObject(Vec3(0), Vec3(1), Vec3(0), "NoView"), nullptr);
  EXPECT_EQ(pool->idleCount(), 1u);
}

TEST_F(ObjectUtilsTest, ReusedCopiesComeBackFresh) {
  engine::GameObject* first = ObjectUtils::CreateMultiplierRings(Vec3(0, 0, 10), Vec3(1), 4);
  auto* ring = first->GetComponent<MultiplierViewController>();
  ring->hasMultiplied = true;
  // Reset() deactivates the ring and makes its copy available to the next request for that
  // template.
  ring->Reset();
  EXPECT_FALSE(first->activeSelf());
  engine::GameObject* second = ObjectUtils::CreateMultiplierRings(Vec3(0, 0, 20), Vec3(1), 7);
  // The same address proves reuse, so the checks below through the old ring pointer look at the
  // second ring.
  EXPECT_EQ(second, first);
  EXPECT_FALSE(ring->hasMultiplied);
  EXPECT_TRUE(ring->alive);
  EXPECT_EQ(ring->text->text, "+7");
}

}  // namespace
