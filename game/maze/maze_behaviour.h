#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/maze/maze.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine
class MazeCell;

// Builds a maze on its first frame: one "Cell" object per cell under this object, each with
// a copy of the floor template and copies of the wall templates for its standing walls, a
// shared wall built only once. Sizes are read from the templates' scales; the templates are
// loaded on the first frame.
class MazeBehaviour : public engine::Component {
 public:
  static constexpr int kRows = 20;
  static constexpr int kCols = 11;

  // Editor-set resource paths of the templates.
  std::string floor;  // one cell's floor
  std::string hWall;  // a wall running along x
  std::string vWall;  // a wall running along z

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
  bool LoadTemplates();
  void Place(const engine::Template& tpl, engine::GameObject& cell, engine::Vec3 local);

  std::shared_ptr<const engine::Template> floorTemplate_;
  std::shared_ptr<const engine::Template> hWallTemplate_;
  std::shared_ptr<const engine::Template> vWallTemplate_;
};
