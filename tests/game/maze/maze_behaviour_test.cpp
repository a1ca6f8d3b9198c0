/*
 * Checks how MazeBehaviour turns a maze grid into scene objects: one child per cell, holding a
 * floor and the walls that cell is the first to draw. The fixture resets the runtime and the
 * physics world, registers the component types and sets up one behaviour with its three template
 * paths, but runs no frame. A test then either calls DrawMaze with sizes and a grid of its own, or
 * steps the runtime so that the behaviour measures the templates and builds its maze itself.
 * Results are read back through the transform hierarchy and the wall flags of the grid.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "game/maze/maze_behaviour.h"
#include "game/maze/register_maze_components.h"

namespace {
using engine::GameObject;
using engine::Vec3;

// A grid with every wall standing.
class PlainMaze : public Maze {
 public:
  using Maze::Maze;
  // Removes nothing, so the wall counts follow from the grid size alone.
  void PopulateMaze() override {}
};

// Allows 1e-4 per axis, as positions come from float arithmetic; `what` names the case in a
// failure.
void ExpectVec(Vec3 a, Vec3 b, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class MazeBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterMazeComponents();
    GameObject* object = engine::Runtime::Get().scene().CreateObject("Maze");
    object->transform().setPosition({100, 0, 0});  // cells go to world points, not local ones
    // The paths may be set after AddComponent because they are read later: the missing-template
    // test swaps one once SetUp is over and still sees the effect.
    behaviour = object->AddComponent<MazeBehaviour>();
    behaviour->floor = "Prefabs/Maze/MazeFloor";
    behaviour->hWall = "Prefabs/Maze/MazeHWall";
    behaviour->vWall = "Prefabs/Maze/MazeVWall";
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // Lists direct children in sibling order, which is row by row, so cell r,c sits at index r *
  // cols + c.
  std::vector<GameObject*> Cells() const {
    std::vector<GameObject*> out;
    for (engine::Transform* t : behaviour->transform().children()) out.push_back(&t->gameObject());
    return out;
  }
  static int Count(const GameObject& cell, const char* name) {
    int n = 0;
    for (engine::Transform* t : cell.transform().children()) n += t->gameObject().name() == name;
    return n;
  }

  MazeBehaviour* behaviour = nullptr;
};

TEST_F(MazeBehaviourTest, DrawingBuildsEachSharedWallOnceAtItsPlace) {
  // Sizes as a first frame would measure them, with the floor and wall copies from content.
  behaviour->cellWidth = 2.0f;
  behaviour->wallWidth = 0.2f;
  behaviour->wallHeight = 1.6f;
  behaviour->DrawMaze(std::make_shared<PlainMaze>(2, 2));
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 4u);
  // Row-major, rows toward -z.
  ExpectVec(cells[1]->transform().position(), {2, 0, 0}, "cell 0,1");
  ExpectVec(cells[2]->transform().position(), {0, 0, -2}, "cell 1,0");
  // 4 + 3 + 3 + 2 walls: twelve, one per wall object.
  int walls = 0;
  for (GameObject* c : cells) {
    EXPECT_EQ(c->name(), "Cell");
    EXPECT_EQ(Count(*c, "Floor"), 1);
    walls += Count(*c, "HWall") + Count(*c, "VWall");
  }
  EXPECT_EQ(walls, 12);
  // Cell 1,1 finds its north and west walls already drawn by cells 0,1 and 1,0, so only its east
  // and south walls are left to build.
  EXPECT_EQ(Count(*cells[3], "HWall") + Count(*cells[3], "VWall"), 2);
  for (const auto& row : behaviour->maze->mazeCells)
    for (const auto& cell : row) EXPECT_TRUE(cell->eastWall->drawn && cell->southWall->drawn);

  // Cell 0,0 builds east, north, south, west in that order, from the right templates.
  const auto& parts = cells[0]->transform().children();
  // Cell 0,0 is drawn first, so none of its four walls is taken yet: one floor and four walls.
  ASSERT_EQ(parts.size(), 5u);
  // Offsets follow from the sizes above: a wall centre lies 2.0 / 2 - 0.2 / 2 = 0.9 from the
  // cell's centre and 1.6 / 2 = 0.8 up. North is +z and east is +x.
  const struct {
    const char* name;
    Vec3 local;
  } expected[] = {{"Floor", {0, 0, 0}},
                  {"VWall", {0.9f, 0.8f, 0}},
                  {"HWall", {0, 0.8f, 0.9f}},
                  {"HWall", {0, 0.8f, -0.9f}},
                  {"VWall", {-0.9f, 0.8f, 0}}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(parts[i]->gameObject().name(), expected[i].name);
    EXPECT_TRUE(parts[i]->gameObject().activeSelf());
    ExpectVec(parts[i]->localPosition(), expected[i].local, expected[i].name);
  }
  // Copies keep the template's scale and turn.
  const auto vWall = engine::Resources::LoadTemplate("Prefabs/Maze/MazeVWall");
  ExpectVec(parts[1]->localScale(), vWall->root().scale, "scale");
  EXPECT_NEAR(parts[1]->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(MazeBehaviourTest, TheFirstFrameBuildsTheMirroredMazeSizedFromTheTemplates) {
  // Must come before the first frame, because the maze is generated during it.
  engine::Random::Global().Seed(3);
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  const auto floor = engine::Resources::LoadTemplate("Prefabs/Maze/MazeFloor");
  const auto vWall = engine::Resources::LoadTemplate("Prefabs/Maze/MazeVWall");
  EXPECT_FLOAT_EQ(behaviour->cellWidth, floor->root().scale.x);
  EXPECT_FLOAT_EQ(behaviour->cellHeight, floor->root().scale.y);
  // The vertical wall is turned 90 degrees about y, so its local z scale is its thickness along
  // the x axis.
  EXPECT_FLOAT_EQ(behaviour->wallWidth, vWall->root().scale.z);
  EXPECT_FLOAT_EQ(behaviour->wallHeight, vWall->root().scale.y);
  ASSERT_NE(behaviour->maze, nullptr);
  EXPECT_EQ(behaviour->maze->cols, 22);
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 20u * 22u);
  const float w = behaviour->cellWidth;
  // The last cell is row 19, column 21, hence 21 widths along x and 19 toward -z.
  ExpectVec(cells.back()->transform().position(), {21 * w, 0, -19 * w});

  // As many wall copies as standing wall objects.
  std::set<const MazeWall*> standing;
  // The set counts a wall shared by two cells once. Along the mirrored seam the two sides are
  // separate objects, so both are counted, and both are drawn.
  for (const auto& row : behaviour->maze->mazeCells)
    for (const auto& cell : row)
      for (const MazeWall* w : {cell->northWall.get(), cell->eastWall.get(), cell->southWall.get(),
                                cell->westWall.get()})
        if (w->exists) standing.insert(w);
  int walls = 0;
  for (GameObject* c : cells) walls += Count(*c, "HWall") + Count(*c, "VWall");
  EXPECT_EQ(walls, static_cast<int>(standing.size()));
  // Later frames build nothing more.
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Cells().size(), 20u * 22u);
}

// One bad path stops the whole build: the floor and vWall paths are still good, yet neither a cell
// nor a maze appears.
TEST_F(MazeBehaviourTest, MissingTemplatesAreReportedAndNothingIsBuilt) {
  behaviour->hWall = "Prefabs/Maze/NoSuchWall";
  // Has to exist before the frame runs, as the message is logged during it.
  engine::LogCapture log;
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(log.Contains("the floor, hWall and vWall templates must all load"));
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(behaviour->maze, nullptr);
}

}  // namespace
