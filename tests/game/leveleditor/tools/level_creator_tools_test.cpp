/*
 * Runs the level-building tools in a fresh scene and checks where the blades, blocks and buildings
 * end up. SetUp hands the tools three containers and the prefab names; each test then sets the
 * sizes, calls a Create method and reads the container's children. The expectations index those
 * children, so the order of creation is part of what is tested. Blades and shapes replace what an
 * earlier call made, while buildings are added to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "game/leveleditor/tools/level_creator_tools.h"

namespace {
using engine::Vec3;

// Compares axis by axis with a small tolerance, since positions are sums of rounded floats such as
// multiples of 5/11.
void ExpectVec(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Compares where the forward and up axes point, not the angles: different Euler triples, and a
// quaternion and its negative, can describe the same rotation. Two axes are enough because they
// fix the third.
void ExpectRotation(const engine::Transform& t, Vec3 euler, const std::string& what) {
  const engine::Quat q = engine::FromEuler(euler);
  ExpectVec(t.rotation() * Vec3(0, 0, 1), q * Vec3(0, 0, 1), what + " forward");
  ExpectVec(t.rotation() * Vec3(0, 1, 0), q * Vec3(0, 1, 0), what + " up");
}

class LevelCreatorToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Runtime::Get().Reset();
    engine::RegisterRenderComponents();
    auto& scene = engine::Runtime::Get().scene();
    tools = scene.CreateObject("Tools")->AddComponent<LevelCreatorTools>();
    tools->bladeContainer = &scene.CreateObject("Blades")->transform();
    tools->shapeContainer = &scene.CreateObject("Shapes")->transform();
    tools->buildingContainer = &scene.CreateObject("Buildings")->transform();
    tools->bladeTemplate = "Prefabs/Editor/Blade";
    tools->blockTemplate = "Prefabs/Editor/Block";
    tools->buildingTemplates = {"Prefabs/Editor/BuildingTall", "Prefabs/Editor/BuildingWide"};
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // The size is set on the block's first child, not on the block itself, so a block template needs
  // a child.
  static Vec3 BlockScale(const engine::Transform& block) { return block.GetChild(0)->localScale(); }

  LevelCreatorTools* tools = nullptr;
};

// With gridW = 11 the count is 11 + 11 + 1 = 23. A spacing of s = 5/11, about 0.4545, takes the
// first line up from y = 0 to about 4.545; the second runs along z at half height from -2.5 to
// about 2.045. Getting 23 and not 46 after two calls, with no frame stepped, shows that the old
// blades leave the container at once.
TEST_F(LevelCreatorToolsTest, BladeGridOf5By11HasTwoLinesAndATopBlade) {
  tools->totalSize = 5.0f;
  tools->gridW = 11;
  tools->CreateBladeGrid();
  tools->CreateBladeGrid();  // a second grid replaces the first
  const auto& blades = tools->bladeContainer->children();
  ASSERT_EQ(blades.size(), 23u);
  const float s = 5.0f / 11.0f;
  ExpectVec(blades[0]->position(), {5, 0, s}, "first line starts");
  ExpectVec(blades[10]->position(), {5, 10 * s, s}, "first line ends");
  ExpectVec(blades[11]->position(), {5, 2.5f, -2.5f}, "second line starts");
  ExpectVec(blades[21]->position(), {5, 2.5f, -2.5f + 10 * s}, "second line ends");
  ExpectVec(blades[22]->position(), {0, 5, 0}, "top blade");
  ExpectRotation(*blades[0], {0, 90, 0}, "first line");
  ExpectRotation(*blades[11], {0, 90, -90}, "second line");
  ExpectRotation(*blades[22], {90, 90, 0}, "top blade");
}

// gridW is the number of rows here, so three rows give 1 + 2 + 3 blocks. Equal start and end
// scales keep each block at size 1, which makes the positions easy to read.
TEST_F(LevelCreatorToolsTest, TriangleOfThreeRowsHasSixBlocksInRowsOfOneTwoThree) {
  tools->gridW = 3;
  tools->shapeScale = {1, 1, 1};
  tools->shapeScaleMax = {1, 1, 1};
  tools->shapeType = ShapeType::Triangle;
  tools->CreateShape();
  const auto& blocks = tools->shapeContainer->children();
  ASSERT_EQ(blocks.size(), 6u);
  // Using a float as the key works because unit blocks give the exact heights 0, -1 and -2.
  std::map<float, int> rows;
  for (const engine::Transform* b : blocks) ++rows[b->position().y];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0.0f], 1);
  EXPECT_EQ(rows[-1.0f], 2);
  EXPECT_EQ(rows[-2.0f], 3);
  ExpectVec(blocks[0]->position(), {0, 0, 0}, "row 1 on top");
  ExpectVec(blocks[1]->position(), {0, -1, -0.5f}, "row 2 starts half a block back");
  ExpectVec(blocks[2]->position(), {0, -1, 0.5f}, "row 2 advances a block");
  // Each row starts half a block further back than the one above: 0, -0.5, -1.
  ExpectVec(blocks[3]->position(), {0, -2, -1.0f}, "row 3 starts");
}

TEST_F(LevelCreatorToolsTest, ShapesGrowFromShapeScaleTowardShapeScaleMax) {
  tools->gridW = 4;
  tools->shapeScale = {1, 1, 1};
  tools->shapeScaleMax = {3, 5, 9};
  tools->padding = {0.5f, 0.25f, 0};
  tools->shapeType = ShapeType::Steps;
  tools->CreateShape();
  const auto& steps = tools->shapeContainer->children();
  ASSERT_EQ(steps.size(), 4u);
  ExpectVec(BlockScale(*steps[0]), {1, 1, 1}, "t = 0");
  // t is the index divided by gridW, so step 2 of 4 has t = 2/4 and gets halfway values, such as 1
  // + 0.5 * (9 - 1) = 5 for z. The last step has t = 0.75 and stays short of shapeScaleMax.
  ExpectVec(BlockScale(*steps[2]), {2, 3, 5}, "t = 0.5");
  ExpectVec(steps[0]->position(), {0, 0, 0}, "first step");
  // Each step rises by padding.y + its own height and moves on by its width and padding.x.
  ExpectVec(steps[1]->position(), {0, 0.25f + 1.0f, 1.5f}, "second step");
  // The advance comes from the step before. Step 1 has t = 0.25, so it is 1.5 wide and 2 high: z
  // moves on by 1.5 + 0.5 and y by 2 + 0.25.
  ExpectVec(steps[2]->position(), {0, 1.25f + 0.25f + 2.0f, 1.5f + 2.0f}, "third step");

  tools->shapeType = ShapeType::Grid;
  tools->gridH = 2;
  tools->CreateShape();  // the steps go
  // 4 columns of 2 blocks. Any of the four steps left over would raise the count.
  ASSERT_EQ(tools->shapeContainer->childCount(), 8);
  // Blocks are made column by column from the bottom up, so with gridH = 2 child 3 is the upper
  // block of column 1.
  ExpectVec(tools->shapeContainer->GetChild(3)->position(), {0, 2.25f, 3.0f}, "column 1 top");
}

// The quarter circle is divided by gridW, 90 / 4 = 22.5, so the last block stands at 22.5 degrees
// and none lies at 0. Angles are measured in the plane of y and z, from +z toward +y.
TEST_F(LevelCreatorToolsTest, ArcOfFourBlocksDescendsFromTheTopIn22AndAHalfDegreeSteps) {
  tools->gridW = 4;
  tools->arcRadius = 5.0f;
  tools->shapeType = ShapeType::Arc;
  tools->CreateShape();
  const auto& blocks = tools->shapeContainer->children();
  ASSERT_EQ(blocks.size(), 4u);
  const float angles[] = {90.0f, 67.5f, 45.0f, 22.5f};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = blocks[static_cast<std::size_t>(i)]->position();
    EXPECT_NEAR(std::atan2(p.y, p.z) * 180.0f / 3.14159265f, angles[i], 1e-3f) << i;
    EXPECT_NEAR(std::hypot(p.y, p.z), 5.0f, 1e-4f) << i;
    EXPECT_NEAR(p.x, 0.0f, 1e-5f) << i;
  }
}

TEST_F(LevelCreatorToolsTest, BuildingsAreSpacedBy70To149AndAddedToTheRow) {
  // A fixed seed makes a failure repeatable; the bounds below hold for other seeds as well.
  engine::Random::Global().Seed(7);
  tools->buildingCount = 10;
  tools->CreateBuildings();
  tools->CreateBuildings();
  const auto& buildings = tools->buildingContainer->children();
  ASSERT_EQ(buildings.size(), 20u);
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    ExpectVec(buildings[i]->localScale(), {10, 10, 10}, "scale");
    // Each call starts its row again at z = 0, so buildings 0 and 10 share that place and the
    // difference between 9 and 10 is not a gap.
    if (i % 10 == 0) {
      EXPECT_EQ(buildings[i]->localPosition().z, 0.0f) << i;
      continue;
    }
    const float gap = buildings[i]->localPosition().z - buildings[i - 1]->localPosition().z;
    EXPECT_GE(gap, 70.0f) << i;
    EXPECT_LT(gap, 150.0f) << i;
    // Gaps are whole numbers, so "below 150" means 149 at most. Positions stay under 9 * 149 =
    // 1341, where floats hold whole numbers exactly, and the difference can be compared without a
    // tolerance.
    EXPECT_EQ(gap, std::floor(gap)) << i;
  }
}

}  // namespace
