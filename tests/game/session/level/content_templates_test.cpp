/*
 * Checks the shipped templates and levels against what the game code expects to find in them.
 * Templates are cloned by path and inspected directly for views, layers, colliders and wired
 * references; levels are also probed with downward rays for ground and gaps, and finally built
 * through the level controller into a session. Most checks loop over paths and add the path to the
 * failure message, since the test name alone does not tell which asset is wrong. Ground of one
 * level can answer rays meant for another, and pooled views stay under the main object, so loops
 * over levels clear up after each round.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_set.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_text.h"
#include "game/services/pool/pooled_object_mono_extension.h"
#include "game/session/level/level_controller.h"
#include "game/session/level/level_kill_height.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/auto_return_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/elements/box_view_controller.h"
#include "game/views/elements/cube_view_controller.h"
#include "game/views/elements/endboard_piece_view_controller.h"
#include "game/views/elements/endboard_view_controller.h"
#include "game/views/elements/particle_view_controller.h"
#include "game/views/elements/pick_up_view_controller.h"
#include "game/views/elements/thunderbolt_view_controller.h"
#include "game/views/level_look.h"
#include "game/views/level_scenery.h"
#include "game/views/level_view_controller.h"
#include "game/views/obstacles/obstacle_view_controller.h"
#include "tests/game/session/level/level_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Counts t itself and then recurses into its children, so a lone object gives 1 and the result is
// never 0.
int CountObjects(const engine::Transform& t) {
  int n = 1;
  for (const engine::Transform* c : t.children()) n += CountObjects(*c);
  return n;
}

std::vector<engine::Collider*> Colliders(const GameObject& go) {
  return go.GetComponentsInChildren<engine::Collider>(true);
}

// Every template the game draws from the pool, with the view the factory takes from it.
struct PrefabCase {
  // The path is what the template is cloned by; the layer is kept as a name and turned into a
  // number when compared.
  const char* path;
  const char* layer;
  // The lambdas below return a component pointer, which converts to bool: null, meaning no such
  // view on the root, becomes false.
  std::function<bool(const GameObject&)> hasView;
};

// A new pooled template needs a row here to be covered by the load test. Several rows may name the
// same view, as the three obstacles do.
const PrefabCase kPrefabs[] = {
    {"Prefabs/PlayerNew", "Player",
     [](const GameObject& g) { return g.GetComponent<PlayerViewController>(); }},
    {"Prefabs/Enemy", "Enemy",
     [](const GameObject& g) { return g.GetComponent<EnemyViewController>(); }},
    {"Prefabs/CloneCharacter1", "Player",
     [](const GameObject& g) { return g.GetComponent<CloneViewController>(); }},
    {"Prefabs/EnemyCloneCharacter", "Enemy",
     [](const GameObject& g) { return g.GetComponent<CloneViewController>(); }},
    {"Prefabs/FinishLine", "Finish",
     [](const GameObject& g) { return g.GetComponent<GameElementViewController>(); }},
    {"Prefabs/MRing", "Pickup",
     [](const GameObject& g) { return g.GetComponent<MultiplierViewController>(); }},
    {"Prefabs/Obstacle", "Obstacle",
     [](const GameObject& g) { return g.GetComponent<ObstacleViewController>(); }},
    {"Prefabs/ObstacleCube", "Obstacle",
     [](const GameObject& g) { return g.GetComponent<ObstacleViewController>(); }},
    {"Prefabs/ObstacleSphere", "Obstacle",
     [](const GameObject& g) { return g.GetComponent<ObstacleViewController>(); }},
    {"Prefabs/BoxTNT", "Boxes",
     [](const GameObject& g) { return g.GetComponent<BoxViewController>(); }},
    {"Prefabs/PickUp", "Pickup",
     [](const GameObject& g) { return g.GetComponent<PickUpViewController>(); }},
    {"Prefabs/Endboard", "EndBoard",
     [](const GameObject& g) { return g.GetComponent<EndboardViewController>(); }},
    {"Prefabs/EndboardPiece", "EndBoard",
     [](const GameObject& g) { return g.GetComponent<EndboardPieceViewController>(); }},
    {"Prefabs/Thunderbolt", "Pickup",
     [](const GameObject& g) { return g.GetComponent<ThunderboltViewController>(); }},
    {"Prefabs/FlyingCube", "Boxes",
     [](const GameObject& g) { return g.GetComponent<CubeViewController>(); }},
    {"Prefabs/Sparkles", "Default",
     [](const GameObject& g) { return g.GetComponent<ParticleViewController>(); }},
    {"Prefabs/Explosion", "Default",
     [](const GameObject& g) { return g.GetComponent<AutoReturnViewController>(); }},
    {"Prefabs/DeathFXBlue", "Default",
     [](const GameObject& g) { return g.GetComponent<AutoReturnViewController>(); }},
    {"Prefabs/DeathFXRed", "Default",
     [](const GameObject& g) { return g.GetComponent<AutoReturnViewController>(); }},
    {"Prefabs/LineRenderer", "Default",
     [](const GameObject& g) { return g.GetComponent<ViewController>(); }},
};

// Adds nothing to the level fixture; it only gives these tests a suite name of their own.
class ContentTest : public LevelTest {};

TEST_F(ContentTest, EveryPrefabLoadsWithItsViewOnItsLayer) {
  // Opened before the first clone so that errors logged while loading are caught. A template can
  // load and still report a bad part, which the pointer checks alone would miss.
  engine::LogCapture log;
  for (const PrefabCase& c : kPrefabs) {
    GameObject* go = engine::Resources::CloneTemplate(c.path);
    // ASSERT, not EXPECT: the next lines dereference go, so a missing template has to end the test
    // here.
    ASSERT_NE(go, nullptr) << c.path;
    EXPECT_TRUE(c.hasView(*go)) << c.path;
    EXPECT_EQ(go->layer(), engine::Layers::NameToLayer(c.layer)) << c.path;
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(ContentTest, ClonesAreSmallAndWired) {
  for (const char* path : {"Prefabs/CloneCharacter1", "Prefabs/EnemyCloneCharacter"}) {
    GameObject* go = engine::Resources::CloneTemplate(path);
    ASSERT_NE(go, nullptr) << path;
    auto* clone = go->GetComponent<CloneViewController>();
    // The root counts as one, so this leaves room for a single child.
    EXPECT_LE(CountObjects(go->transform()), 2) << path;  // made thousands of times
    const auto colliders = Colliders(*go);
    ASSERT_EQ(colliders.size(), 1u) << path;
    EXPECT_FALSE(colliders[0]->isTrigger()) << path;  // casts and overlap tests skip triggers
    ASSERT_NE(clone->animator, nullptr) << path;
    // Checked by name because the parameters are looked up as strings: a renamed one would still
    // compile.
    EXPECT_TRUE(clone->animator->HasParameter("Swing") && clone->animator->HasParameter("Dance"))
        << path;
    ASSERT_NE(clone->lineRenderer, nullptr) << path;
    // One point for the hand and one for the rope's tip, the two indexes the swing tests read.
    EXPECT_EQ(clone->lineRenderer->positionCount(), 2) << path;
    ASSERT_NE(clone->rightHand, nullptr) << path;
    EXPECT_GT(clone->rightHand->position().y, 1.5f) << path;  // overhead, where the rope is held
    EXPECT_EQ(clone->gameElementType, GameElementType::CLONE) << path;
  }
}

TEST_F(ContentTest, LeadersCarryTheirLabelAndEffects) {
  for (const char* path : {"Prefabs/PlayerNew", "Prefabs/Enemy"}) {
    GameObject* go = engine::Resources::CloneTemplate(path);
    ASSERT_NE(go, nullptr) << path;
    auto* leader = go->GetComponent<CharacterViewController>();
    ASSERT_NE(leader->cloneCountText, nullptr) << path;
    EXPECT_NE(leader->canvas, nullptr) << path;
    EXPECT_NE(leader->animator, nullptr) << path;
    // The height is a world position, so it measures from the feet only while the cloned root
    // stands at y 0.
    EXPECT_GT(leader->cloneCountText->transform().position().y, 2.0f) << path;  // above the head
  }
  GameObject* player = engine::Resources::CloneTemplate("Prefabs/PlayerNew");
  auto* view = player->GetComponent<PlayerViewController>();
  ASSERT_NE(view->windFX, nullptr);
  // The effect has to start silent; a template saved as playing would show wind before the game
  // asks for it.
  EXPECT_FALSE(view->windFX->isPlaying());
  const auto playerColliders = Colliders(*player);
  ASSERT_EQ(playerColliders.size(), 1u);
  EXPECT_FALSE(playerColliders[0]->isTrigger());
  // An enemy leader is no obstacle: the player's clones trade lives only with its clones.
  EXPECT_TRUE(Colliders(*engine::Resources::CloneTemplate("Prefabs/Enemy")).empty());
}

TEST_F(ContentTest, RingAndFinishHaveTheirBoxes) {
  GameObject* ring = engine::Resources::CloneTemplate("Prefabs/MRing");
  ASSERT_EQ(Colliders(*ring).size(), 1u);
  EXPECT_NE(ring->GetComponent<MultiplierViewController>()->text, nullptr);
  GameObject* finish = engine::Resources::CloneTemplate("Prefabs/FinishLine");
  const auto colliders = Colliders(*finish);
  ASSERT_EQ(colliders.size(), 1u);
  // The search also covers children, so this makes sure that the one collider found sits on the
  // root object itself.
  EXPECT_EQ(&colliders[0]->gameObject(), finish);
  const Vec3 size = colliders[0]->bounds().size();
  EXPECT_GE(size.x, 16.0f);   // the whole course width
  EXPECT_GE(size.y, 200.0f);  // a player flying high over the line still crosses it
}

// Casts down from 5 above p over 100 units, so it finds ground from 5 above p to 95 below it. The
// raised start lets a point lying exactly on a surface, or slightly inside it, still hit. For p at
// y 3 over ground at y 0 the hit comes after 8 units. groundY is written only on a hit and keeps
// its old value on a miss.
bool GroundBelow(Vec3 p, float& groundY) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(p + Vec3(0, 5, 0), Vec3(0, -1, 0), 100,
                                engine::Layers::GetMask({"Ground"}), hit)) {
    return false;
  }
  groundY = hit.point.y;
  return true;
}

TEST_F(ContentTest, LevelsHaveWhatTheSessionNeeds) {
  // Carries the count from one level to the next, so the levels have to be visited in ascending
  // order.
  int lastFinalCrowds = 0;
  for (int n = 1; n <= 4; ++n) {
    const std::string path = "Levels/Level" + std::to_string(n);
    GameObject* go = engine::Resources::CloneTemplate(path);
    ASSERT_NE(go, nullptr) << path;
    auto* level = go->GetComponent<LevelViewController>();
    ASSERT_NE(level, nullptr) << path;
    ASSERT_NE(level->spawnPoints, nullptr) << path;
    ASSERT_NE(level->endPoint, nullptr) << path;
    ASSERT_NE(level->multipliersParent, nullptr) << path;
    const int spawns = level->spawnPoints->childCount();
    // Child 0 is the player's start and the last child the main enemy, so fewer than two spawns
    // would make them the same point.
    ASSERT_GE(spawns, 2) << path;

    const Vec3 start = level->spawnPoints->GetChild(0)->position();
    const Vec3 end = level->endPoint->position();
    const Vec3 mainEnemy = level->spawnPoints->GetChild(spawns - 1)->position();
    EXPECT_GT(end.z, start.z + 300.0f) << path;
    EXPECT_GT(mainEnemy.z, end.z) << path;  // the final fight comes after the line
    EXPECT_LT(mainEnemy.z - end.z, 150.0f) << path;
    int finalCrowds = 0;  // the main enemy and its guards past the line
    // Starts at 1 to leave out the player's own spawn.
    for (int i = 1; i < spawns; ++i) {
      const float z = level->spawnPoints->GetChild(i)->position().z;
      EXPECT_GT(z, start.z) << path << " spawn " << i;
      if (z > end.z) {
        ++finalCrowds;
        EXPECT_LE(z, mainEnemy.z) << path << " spawn " << i
                                  << ": guards stand before the main enemy";
      }
    }
    EXPECT_GT(finalCrowds, lastFinalCrowds) << path << ": the final fight grows level by level";
    // With the strict growth above, a minimum of 2 on level 1 means at least 3, 4 and 5 on the
    // levels after it.
    EXPECT_GE(finalCrowds, 2) << path;
    lastFinalCrowds = finalCrowds;

    float y = 0.0f;
    for (int i = 0; i < spawns; ++i) {
      EXPECT_TRUE(GroundBelow(level->spawnPoints->GetChild(i)->position(), y))
          << path << " spawn " << i;
    }
    EXPECT_TRUE(GroundBelow(end, y)) << path;
    EXPECT_TRUE(GroundBelow(mainEnemy + Vec3(0, 0, 60), y)) << path;  // room to fight and land
    bool hasGap = false;
    // Samples the centre line every 2 units, so a gap narrower than that can fall between two
    // samples. Once one is found, the short circuit saves the remaining rays.
    for (float z = start.z; z < end.z; z += 2.0f)
      hasGap = hasGap || !GroundBelow(Vec3(0, start.y, z), y);
    EXPECT_TRUE(hasGap) << path << ": a course to swing over";

    auto* kill = go->GetComponent<LevelKillHeight>();
    ASSERT_NE(kill, nullptr) << path;
    // Measured from the start spawn: a start at y 1 gives a kill height of -24.5.
    EXPECT_FLOAT_EQ(kill->WorldKillHeight(), start.y - 0.5f - 25.0f) << path;

    const auto rings =
        level->multipliersParent->gameObject().GetComponentsInChildren<MultiplierViewController>();
    EXPECT_GE(rings.size(), 5u) << path;
    // The sum assumes that the player takes every ring. To pass 45 from a crowd of 5, the ring
    // values have to add up to at least 41.
    int total = 5;  // the starting crowd
    for (const MultiplierViewController* ring : rings) {
      EXPECT_GT(ring->multiplierValue, 0) << path;
      EXPECT_NE(ring->text, nullptr) << path;
      total += ring->multiplierValue;
    }
    EXPECT_GT(total, 45) << path << ": enough to beat the largest main enemy crowd";
    go->SetActive(false);  // its ground must not hold up the next level's checks
  }
}

TEST_F(ContentTest, EveryLevelHasItsOwnLookAndSceneryBesideTheCourse) {
  // Filled one entry per level and compared only after the loop. A failed ASSERT leaves the test,
  // so both hold four entries when the pairs are compared.
  std::vector<engine::Vec4> skies;
  std::vector<engine::Vec4> grounds;
  for (int n = 1; n <= 4; ++n) {
    const std::string path = "Levels/Level" + std::to_string(n);
    GameObject* go = engine::Resources::CloneTemplate(path);
    ASSERT_NE(go, nullptr) << path;
    const auto* look = go->GetComponent<LevelLook>();
    const auto* scenery = go->GetComponent<LevelScenery>();
    ASSERT_NE(look, nullptr) << path;
    ASSERT_NE(scenery, nullptr) << path;
    ASSERT_TRUE(scenery->built()) << path;
    skies.push_back(look->skyTopColor);
    // The first child of Course stands for the whole course here: its material's colour is taken
    // as the level's ground colour.
    const auto* ground = go->transform()
                             .Find("Course")
                             ->GetChild(0)
                             ->gameObject()
                             .GetComponent<engine::MeshRenderer>();
    ASSERT_NE(ground, nullptr) << path;
    grounds.push_back(ground->sharedMaterial()->color);

    // Thousands of copies; whatever rises toward the course stands beside it.
    EXPECT_GT(scenery->copyCount(), 1000u) << path;
    EXPECT_FALSE(scenery->buildingRows.empty()) << path;
    for (const auto* set : go->GetComponentsInChildren<engine::MeshInstanceSet>()) {
      // Half sizes of the mesh's own box, before a copy's matrix turns or scales it.
      const engine::Vec3 e = set->mesh()->boundsExtents();
      for (const auto& c : set->copies()) {
        const engine::Vec3 centre(c.local * engine::Vec4(set->mesh()->boundsCenter(), 1.0f));
        engine::Vec3 half(0.0f);
        // Adds up the absolute matrix columns, each times its extent, to get the half size of the
        // upright box around the turned copy. Extents (1, 2, 3) turned 90 degrees about y give (3,
        // 2, 1). The matrix is used as it stands, so positions are in the frame of the object that
        // holds the set.
        for (int i = 0; i < 3; ++i) half += glm::abs(engine::Vec3(c.local[i])) * e[i];
        if (centre.y + half.y < -6.0f) continue;  // well below the platforms
        // Measures the edge nearest the centre line, not the middle. A copy at x -14 with half
        // width 4 leaves 10 and passes; with half width 5 it leaves exactly 9 and fails.
        EXPECT_GT(std::abs(centre.x) - half.x, 9.0f)
            << path << ": a " << set->mesh()->name() << " at x " << centre.x;
      }
    }
    go->SetActive(false);
  }
  // Starting b at a + 1 compares each pair once, six in all, and never a level with itself. The
  // messages add 1 to turn indexes into level numbers.
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_NE(skies[static_cast<std::size_t>(a)], skies[static_cast<std::size_t>(b)])
          << a + 1 << " " << b + 1;
      EXPECT_NE(grounds[static_cast<std::size_t>(a)], grounds[static_cast<std::size_t>(b)])
          << a + 1 << " " << b + 1;
    }
  }
}

TEST_F(ContentTest, EveryLevelBuildsIntoASession) {
  for (int n = 1; n <= 4; ++n) {
    // A fresh session and the level number have to be in place before the controller is built,
    // because its constructor does the whole placement.
    game->setSessionData(std::make_unique<SessionData>());
    game->playerData()->Level = n;
    LevelController controller(*game);
    SessionData& s = session();
    ASSERT_NE(s.level, nullptr) << n;
    const int spawns = s.level->spawnPoints->childCount();
    // One character per spawn point, the player included.
    EXPECT_EQ(static_cast<int>(s.characters.size()), spawns) << n;
    ASSERT_NE(s.player, nullptr) << n;
    EXPECT_NE(s.mainEnemy, nullptr) << n;
    EXPECT_NE(s.finishLine, nullptr) << n;
    EXPECT_FALSE(s.multipliers.empty()) << n;
    // Obstacles of every shape from the level's data file, and its end board past the line.
    ASSERT_NE(s.levelData, nullptr) << n;
    // Collected from under the main object, where the controller puts them. An obstacle left over
    // from the round before would break this count.
    const auto obstacles = main->gameObject().GetComponentsInChildren<ObstacleViewController>();
    EXPECT_EQ(obstacles.size(), s.levelData->obstacles.size()) << n;
    // Indexed by the enum's numeric value, so it has room for values 0 to 2 only; a fourth shape
    // needs a larger array.
    bool shapes[3] = {false, false, false};
    for (const ObstacleViewController* o : obstacles)
      shapes[static_cast<int>(o->obstacleData.obstacleType)] = true;
    EXPECT_TRUE(shapes[0] && shapes[1] && shapes[2]) << n;
    ASSERT_NE(s.endboard, nullptr) << n;
    EXPECT_GT(s.endboard->transform().position().z, s.finishLine->transform().position().z) << n;
    EXPECT_FALSE(s.endboard->pieces.empty()) << n;
    float y = 0.0f;
    ASSERT_TRUE(GroundBelow(s.player->transform().position(), y)) << n;
    // The player is placed 1 above the ground and the other characters right on it, which is why
    // the loop below starts at 1.
    EXPECT_NEAR(s.player->transform().position().y, y + 1.0f, 1e-3f) << n;
    for (std::size_t i = 1; i < s.characters.size(); ++i) {
      ASSERT_TRUE(GroundBelow(s.characters[i]->transform().position(), y)) << n;
      EXPECT_NEAR(s.characters[i]->transform().position().y, y, 1e-3f) << n;
    }
    // Back to the pool, as the session's teardown does.
    for (ViewController* view : main->gameObject().GetComponentsInChildren<ViewController>()) {
      // Worked out anew for each view, because the list was gathered before the loop and an
      // earlier Reset may already have sent a later view back. Both conditions count: an inactive
      // view without the pool component is still reset.
      const bool returned = !view->gameObject().activeInHierarchy() &&
                            view->GetComponent<PooledObjectMonoExtension>();
      if (!returned) view->Reset();
    }
  }
}

}  // namespace
