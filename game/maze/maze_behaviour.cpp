/*
 * Creates a maze on Start and builds it in the scene from floor and wall templates. Start loads
 * the templates and takes the measurements from them before drawing, since every position depends
 * on those sizes. DrawMaze then gives each cell its own object with a floor and the walls still
 * standing.
 */
#include "game/maze/maze_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "game/maze/maze_generator.h"

// An empty path counts as not loaded, and all three templates are needed for true.
bool MazeBehaviour::LoadTemplates() {
  floorTemplate_ = floor.empty() ? nullptr : engine::Resources::LoadTemplate(floor);
  hWallTemplate_ = hWall.empty() ? nullptr : engine::Resources::LoadTemplate(hWall);
  vWallTemplate_ = vWall.empty() ? nullptr : engine::Resources::LoadTemplate(vWall);
  return floorTemplate_ && hWallTemplate_ && vWallTemplate_;
}

void MazeBehaviour::Start() {
  if (!LoadTemplates()) {
    engine::Log::Error("MazeBehaviour on \"" + name() +
                       "\": the floor, hWall and vWall templates must all load; no maze built");
    return;
  }
  cellWidth = floorTemplate_->root().scale.x;
  cellHeight = floorTemplate_->root().scale.y;
  wallHeight = vWallTemplate_->root().scale.y;
  wallWidth = vWallTemplate_->root().scale.z;
  DrawMaze(MazeGenerator::CreateMaze(kRows, kCols));
}

void MazeBehaviour::DrawMaze(std::shared_ptr<Maze> built) {
  maze = std::move(built);
  if (!maze) return;
  // Columns run along +x and rows along -z, both spaced by cellWidth: with width 10, cell (2,3) is
  // at (30, 0, -20).
  for (int r = 0; r < maze->rows; ++r)
    for (int c = 0; c < maze->cols; ++c)
      DrawMazeCell(*maze->Cell(r, c),
                   {static_cast<float>(c) * cellWidth, 0.0f, -static_cast<float>(r) * cellWidth});
}

void MazeBehaviour::DrawMazeCell(MazeCell& cell, engine::Vec3 origin) {
  // Loads the templates on demand, so drawing does not depend on Start having loaded them.
  if (!(floorTemplate_ && hWallTemplate_ && vWallTemplate_) && !LoadTemplates()) return;
  engine::GameObject* object = gameObject().scene().CreateObject("Cell", &transform());
  object->transform().setPosition(origin);
  Place(*floorTemplate_, *object, engine::Vec3(0.0f));

  // Pulls the wall in by half its thickness so its outer face meets the cell edge: width 10 and
  // thickness 1 give 4.5, and the face is at 5.
  const float half = cellWidth / 2.0f - wallWidth / 2.0f;
  const float up = wallHeight / 2.0f;
  struct Side {
    MazeWall& wall;
    const engine::Template& tpl;
    engine::Vec3 local;
  };
  const Side sides[] = {
      {*cell.eastWall, *vWallTemplate_, {half, up, 0.0f}},
      {*cell.northWall, *hWallTemplate_, {0.0f, up, half}},
      {*cell.southWall, *hWallTemplate_, {0.0f, up, -half}},
      {*cell.westWall, *vWallTemplate_, {-half, up, 0.0f}},
  };
  for (const Side& side : sides) {
    // A shared wall is placed by the first cell that reaches it: (0,0) draws its east wall and
    // (0,1) then skips its west one. The flag stays with the wall, so drawing the same maze again
    // adds no walls.
    if (!side.wall.exists || side.wall.drawn) continue;
    Place(side.tpl, *object, side.local);
    side.wall.drawn = true;
  }
}

void MazeBehaviour::Place(const engine::Template& tpl, engine::GameObject& cell,
                          engine::Vec3 local) {
  if (engine::GameObject* copy = engine::Resources::CloneTemplate(tpl, &cell.transform()))
    copy->transform().setLocalPosition(local);
}
