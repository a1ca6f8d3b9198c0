#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/maze/maze.h"

namespace engine {
class GameObject;
}
class MazeCell;

// Builds a maze on its first frame: one "Cell" object per cell under this object, each with
// a copy of the floor template and copies of the wall templates for its standing walls, a
// shared wall built only once. Sizes are read from the templates' scales.
class MazeBehaviour : public engine::Component {
 public:
  static constexpr int kRows = 20;
  static constexpr int kCols = 11;

  engine::GameObject* floor = nullptr;  // editor-set: one cell's floor
  engine::GameObject* hWall = nullptr;  // editor-set: a wall running along x
  engine::GameObject* vWall = nullptr;  // editor-set: a wall running along z

  float cellWidth = 0.0f;
  float cellHeight = 0.0f;
  float wallWidth = 0.0f;
  float wallHeight = 0.0f;
  std::shared_ptr<Maze> maze;

  void Start() override;
  void DrawMaze(std::shared_ptr<Maze> maze);
  void DrawMazeCell(MazeCell& cell, engine::Vec3 origin);

  const char* typeName() const override { return "MazeBehaviour"; }

 private:
  void Place(const engine::GameObject& original, engine::GameObject& cell, engine::Vec3 local);
};
