// The land beside a course: built once, placed by its own seed, clear of the course, drawn
// as instance sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_set.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_settings.h"
#include "game/views/level_look.h"
#include "game/views/level_scenery.h"
#include "views_fixture.h"

namespace views_test {
namespace {

using engine::Vec3;

// Writes the two templates after the base set-up and hands out scenery that has not been built
// yet. Each template uses meshes of its own, so the mesh tells a test what a copy belongs to: Box
// and Cone for a building, Sphere for a prop.
class LevelSceneryTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    engine::RegisterRenderComponents();
    // A building of two parts (a box body, a cone roof) and a prop of one sphere.
    Write("Prefabs/Hut", R"({"children": [
      {"name": "Body", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "color": "#808080"}}]},
      {"name": "Roof", "position": [0, 1.5, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cone", "color": "#FF0000"}}]}]})");
    // A single mesh per prop makes the number of Sphere copies equal to the number of props.
    Write("Prefabs/Stone", R"({"children": [
      {"name": "S", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": "#FFFFFF"}}]}]})");
  }
  LevelScenery* Make(std::int32_t seed) {
    // The scenery is built on activation, so it starts inactive and the settings below are in
    // place first; a test can still change them before it calls SetActive.
    engine::GameObject* go = engine::Scene::Active().CreateInactiveObject("Level");
    auto* s = go->AddComponent<LevelScenery>();
    s->seed = seed;
    s->startZ = -100.0f;
    s->endZ = 900.0f;
    s->buildingTemplates = {"Prefabs/Hut"};
    s->buildingRows = {-40.0f, 40.0f};
    s->buildingCount = 100;  // as many as fit before endZ
    s->propTemplates = {"Prefabs/Stone"};
    s->propCount = 2000;
    s->propInner = 16.0f;
    s->propOuter = 120.0f;
    s->tints = {engine::Vec4(1.0f), engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f)};
    return s;
  }
  // Every copy of one mesh over all the scenery's sets, in set order.
  static std::vector<engine::MeshInstanceSet::Copy> Copies(const LevelScenery& s,
                                                           const std::string& mesh) {
    std::vector<engine::MeshInstanceSet::Copy> out;
    for (const auto* set : s.gameObject().GetComponentsInChildren<engine::MeshInstanceSet>()) {
      // Compares mesh pointers, so the sets must use the very mesh that the library returns for
      // that name.
      if (set->mesh() != engine::MeshLibrary::Find(mesh).get()) continue;
      out.insert(out.end(), set->copies().begin(), set->copies().end());
    }
    return out;
  }
};

TEST_F(LevelSceneryTest, BuildingsStandInRowsLikeTheLevelToolsPlaceThemAndPropsKeepClear) {
  // A copy of the generator's state. If the build had drawn from the global generator, the next
  // values of the two copies compared below would differ.
  const engine::Random global = engine::Random::Global();
  LevelScenery* s = Make(7);
  s->gameObject().SetActive(true);
  ASSERT_TRUE(s->built());
  EXPECT_TRUE(s->gameObject().GetComponentsInChildren<engine::Collider>(true).empty());
  engine::Random after = engine::Random::Global();
  EXPECT_EQ(engine::Random(global).Value(), after.Value()) << "the game's draws are untouched";

  // Rows: a building every 70 to 150 units at the row's x, scale 10, on the floor.
  std::map<float, std::vector<float>> rows;
  const auto bodies = Copies(*s, "Box");
  for (const auto& c : bodies) {
    // Column 3 of the matrix is the position; column 1 is the local y axis, whose length is the y
    // scale. The body sits at 0.5 in its template, so at scale 10 its centre is 5 above the floor.
    const Vec3 at(c.local[3]);
    rows[at.x].push_back(at.z);
    EXPECT_NEAR(glm::length(Vec3(c.local[1])), LevelScenery::kBuildingScale, 1e-3f);
    EXPECT_NEAR(at.y, s->floorY + 0.5f * LevelScenery::kBuildingScale, 1e-3f);
  }
  ASSERT_EQ(rows.size(), 2u);
  for (auto& [x, zs] : rows) {
    EXPECT_NEAR(std::abs(x), 40.0f, 1e-3f);
    // Copies arrive in set order, not by z, and the gaps below are measured between neighbours.
    std::sort(zs.begin(), zs.end());
    // 1000 units with gaps under 150 leave room for more than five. With gaps of at least 70 a row
    // holds about 15, so endZ ends it long before the count of 100.
    EXPECT_GT(zs.size(), 5u);
    for (std::size_t i = 1; i < zs.size(); ++i) {
      EXPECT_GE(zs[i] - zs[i - 1], 70.0f - 1e-3f);
      EXPECT_LT(zs[i] - zs[i - 1], 150.0f);
    }
    EXPECT_LT(zs.back(), s->endZ);
  }
  EXPECT_EQ(Copies(*s, "Cone").size(), bodies.size()) << "each building has its roof";

  // Props: on the floor beside the course, never over it, within the band.
  const auto stones = Copies(*s, "Sphere");
  ASSERT_EQ(stones.size(), 2000u);
  for (const auto& c : stones) {
    // The absolute value folds the left and right sides together, so one band from 16 to 120
    // covers both.
    const float x = std::abs(c.local[3].x);
    EXPECT_GE(x, s->propInner);
    EXPECT_LE(x, s->propOuter);
    EXPECT_NEAR(c.local[3].y, s->floorY, 1e-3f);
  }
  // A floor under it all, and a set per mesh and stretch: few sets for thousands of copies.
  EXPECT_EQ(Copies(*s, "Plane").size(), 1u);
  // One floor, two copies for each building (body and roof) and one for each stone.
  EXPECT_EQ(s->copyCount(), 1 + 2 * bodies.size() + stones.size());
  const std::size_t stretches =
      static_cast<std::size_t>(std::ceil((s->endZ - s->startZ) / LevelScenery::kStretch));
  // The limit grows with the length of the course and the three meshes, not with the number of
  // copies, which is the point of instancing.
  EXPECT_LE(s->setCount(), 1 + 3 * 4 * stretches);

  // Shown again (from the pool): nothing is built twice.
  const std::size_t copies = s->copyCount();
  // Hiding and showing sends the same object through activation again, so the build has to notice
  // that it is already done.
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  EXPECT_EQ(s->copyCount(), copies);
}

TEST_F(LevelSceneryTest, TheSameSeedPlacesTheSameScenery) {
  LevelScenery* a = Make(5);
  LevelScenery* b = Make(5);
  LevelScenery* c = Make(6);
  // The two with seed 5 are built one after the other, so equal results also show that the first
  // build leaves nothing behind that shifts the second.
  for (LevelScenery* s : {a, b, c}) s->gameObject().SetActive(true);
  const auto sa = Copies(*a, "Sphere"), sb = Copies(*b, "Sphere"), sc = Copies(*c, "Sphere");
  ASSERT_EQ(sa.size(), sb.size());
  bool same = true, differs = false;
  for (std::size_t i = 0; i < sa.size(); ++i) {
    // One mismatch makes same false for good, while one difference is enough for differs. Colours
    // are compared too, because the tint is also picked by the seed.
    same = same && sa[i].local == sb[i].local && sa[i].color == sb[i].color;
    differs = differs || sa[i].local != sc[i].local;
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
}

TEST_F(LevelSceneryTest, AMissingTemplateIsLoggedAndTheRestIsBuilt) {
  LevelScenery* s = Make(1);
  // Replaced while the object is still inactive, so the build sees only the missing template; the
  // building template stays valid.
  s->propTemplates = {"Prefabs/NoSuchProp"};
  // The capture has to exist before activation, because the message is written during the build.
  engine::LogCapture log;
  s->gameObject().SetActive(true);
  EXPECT_TRUE(log.Contains("Prefabs/NoSuchProp"));
  EXPECT_TRUE(Copies(*s, "Sphere").empty());
  EXPECT_FALSE(Copies(*s, "Box").empty());
}

TEST_F(LevelSceneryTest, ALevelsLookHoldsWhileItIsShownAndIsGivenBack) {
  engine::RenderSettings::Reset();
  // A copy, while rs below is a reference to the live settings; that is how the same rs shows the
  // look's values first and the restored ones later.
  const engine::RenderSettings before = engine::RenderSettings::Get();
  engine::GameObject* go = engine::Scene::Active().CreateInactiveObject("Level");
  auto* look = go->AddComponent<LevelLook>();
  look->skyTopColor = engine::Vec4(0.1f, 0.2f, 0.3f, 1.0f);
  look->fogColor = engine::Vec4(0.9f, 0.5f, 0.6f, 1.0f);
  look->fogEnd = 150.0f;
  look->lightIntensity = 0.4f;
  go->SetActive(true);
  const engine::RenderSettings& rs = engine::RenderSettings::Get();
  // The look's colours have four components and the settings' three, so alpha is left out of the
  // comparison.
  EXPECT_EQ(rs.skyTopColor, Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(rs.fogColor, Vec3(0.9f, 0.5f, 0.6f));
  EXPECT_EQ(rs.fogEnd, 150.0f);
  EXPECT_EQ(rs.lightIntensity, 0.4f);
  // Hiding the level is what gives the settings back; the object itself still exists.
  go->SetActive(false);
  EXPECT_EQ(rs.skyTopColor, before.skyTopColor);
  EXPECT_EQ(rs.fogColor, before.fogColor);
  EXPECT_EQ(rs.fogEnd, before.fogEnd);
  EXPECT_EQ(rs.lightIntensity, before.lightIntensity);
}

}  // namespace
}  // namespace views_test
