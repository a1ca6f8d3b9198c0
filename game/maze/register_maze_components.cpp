/*
 * Makes the maze components known to the registry by name, together with the fields that can be
 * set on them.
 */
#include "game/maze/register_maze_components.h"

#include "engine/core/component_registry.h"
#include "game/maze/maze_behaviour.h"
#include "game/maze/maze_view_controller.h"
#include "game/views/register_view_components.h"

void RegisterMazeComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<MazeBehaviour>("MazeBehaviour")
      .Field("floor", &MazeBehaviour::floor)
      .Field("hWall", &MazeBehaviour::hWall)
      .Field("vWall", &MazeBehaviour::vWall);
  registry.Register<MazeViewController>("MazeViewController")
      .Custom(GameElementTypeField<MazeViewController>())
      .Field("canMove", static_cast<bool MazeViewController::*>(&MazeViewController::canMove));
}
