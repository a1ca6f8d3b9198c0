#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "game/debug/behaviours/register_behaviour_components.h"
#include "game/debug/maze_scene/register_maze_scene_components.h"
#include "game/debug/maze_scene/wall_push_out.h"
#include "game/maze/maze_behaviour.h"
#include "game/maze/register_maze_components.h"

namespace {

// The maze scene's content: templates sized as the maze expects, built on the first frame.
TEST(MazeSceneTest, TheSceneBuildsEveryCellWithItsFloorAndTallerWalls) {
  engine::Application::setContentPath(RS_CONTENT_DIR);
  engine::Runtime::Get().Reset();
  engine::PhysicsWorld::Get().Reset();
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  RegisterMazeComponents();
  RegisterMazeSceneComponents();
  RegisterBehaviourComponents();
  engine::Random::Global().Seed(3);
  engine::GameObject* root = engine::Resources::CloneTemplate("Scenes/Maze");
  ASSERT_NE(root, nullptr);
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);

  auto* behaviour = root->GetComponentInChildren<MazeBehaviour>();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_GT(behaviour->wallHeight, 10.0f * behaviour->cellHeight);
  EXPECT_FLOAT_EQ(behaviour->cellWidth, 2.0f);
  const auto& cells = behaviour->transform().children();
  ASSERT_EQ(cells.size(), 440u);
  int walls = 0;
  for (const engine::Transform* cell : cells) {
    int floors = 0;
    for (const engine::Transform* part : cell->children()) {
      floors += part->gameObject().name() == "Floor";
      walls += part->gameObject().name() != "Floor";
      EXPECT_TRUE(part->gameObject().activeInHierarchy());
    }
    EXPECT_EQ(floors, 1);
  }
  EXPECT_GT(walls, 440);
  // The walls stand in the way of rays on the "Wall" layer: looking west from the middle of
  // cell [19][0] meets the outer wall.
  EXPECT_TRUE(engine::Physics::Raycast({0, 0.5f, -38}, {-1, 0, 0}, 2.0f,
                                       engine::Layers::GetMask({"Wall"})));

  // A walker pushed west by moving its transform, as a keyboard mover does, stops at the
  // maze's outer wall instead of passing through it.
  engine::GameObject* walker = nullptr;
  for (engine::Transform* t : root->transform().children())
    if (t->gameObject().name() == "Walker") walker = &t->gameObject();
  ASSERT_NE(walker, nullptr);
  walker->transform().setPosition({1.0f, 0.7f, -38.0f});
  for (int i = 0; i < 120; ++i) {
    walker->transform().setPosition(walker->transform().position() + engine::Vec3(-0.05f, 0, 0));
    engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // The wall's inner face is at x = -0.8 and the walker keeps its radius from it.
  EXPECT_NEAR(walker->transform().position().x, -0.8f + walker->GetComponent<WallPushOut>()->radius,
              1e-3f);
  engine::Runtime::Get().Reset();
}

}  // namespace
