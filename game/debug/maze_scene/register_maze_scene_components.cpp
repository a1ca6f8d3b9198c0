/*
 * Makes the maze scene's wall-avoiding component known to the component registry, its radius and
 * layer open to scene data.
 */
#include "game/debug/maze_scene/register_maze_scene_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/maze_scene/wall_push_out.h"

void RegisterMazeSceneComponents() {
  engine::ComponentRegistry::Get()
      .Register<WallPushOut>("WallPushOut")
      .Field("radius", &WallPushOut::radius)
      .Field("layer", &WallPushOut::layer);
}
