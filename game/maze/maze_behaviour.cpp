#include "game/maze/maze_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "game/maze/maze_generator.h"

void MazeBehaviour::Start() {
  if (!floor || !hWall || !vWall) {
    engine::Log::Error("MazeBehaviour on \"" + name() +
                       "\": the floor, hWall and vWall templates must all be set; no maze built");
    return;
  }
  cellWidth = floor->transform().localScale().x;
  cellHeight = floor->transform().localScale().y;
  wallHeight = vWall->transform().localScale().y;
  wallWidth = vWall->transform().localScale().z;
  DrawMaze(MazeGenerator::CreateMaze(kRows, kCols));
}

void MazeBehaviour::DrawMaze(std::shared_ptr<Maze> built) {
  maze = std::move(built);
  if (!maze) return;
  for (int r = 0; r < maze->rows; ++r)
    for (int c = 0; c < maze->cols; ++c)
      DrawMazeCell(*maze->Cell(r, c),
                   {static_cast<float>(c) * cellWidth, 0.0f, -static_cast<float>(r) * cellWidth});
}

void MazeBehaviour::DrawMazeCell(MazeCell& cell, engine::Vec3 origin) {
  engine::GameObject* object = gameObject().scene().CreateObject("Cell", &transform());
  object->transform().setPosition(origin);
  Place(*floor, *object, engine::Vec3(0.0f));

  const float half = cellWidth / 2.0f - wallWidth / 2.0f;
  const float up = wallHeight / 2.0f;
  struct Side {
    MazeWall& wall;
    const engine::GameObject& original;
    engine::Vec3 local;
  };
  const Side sides[] = {
      {*cell.eastWall, *vWall, {half, up, 0.0f}},
      {*cell.northWall, *hWall, {0.0f, up, half}},
      {*cell.southWall, *hWall, {0.0f, up, -half}},
      {*cell.westWall, *vWall, {-half, up, 0.0f}},
  };
  for (const Side& side : sides) {
    if (!side.wall.exists || side.wall.drawn) continue;
    Place(side.original, *object, side.local);
    side.wall.drawn = true;
  }
}

void MazeBehaviour::Place(const engine::GameObject& original, engine::GameObject& cell,
                          engine::Vec3 local) {
  engine::GameObject* copy = engine::Resources::CloneTemplate(original, &cell.transform());
  if (!copy) return;
  copy->transform().setLocalPosition(local);
  // Templates kept in the scene are usually inactive; their copies are shown.
  copy->SetActive(true);
}
