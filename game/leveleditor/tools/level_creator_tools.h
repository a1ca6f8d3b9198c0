#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/leveleditor/tools/shape_type.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Procedural level geometry for the authoring scene: a grid of blades, block shapes with a
// size gradient from shapeScale to shapeScaleMax, and a row of buildings at random spacing.
// Templates are resource paths.
class LevelCreatorTools : public engine::Component {
 public:
  engine::Transform* bladeContainer = nullptr;
  std::string bladeTemplate;
  std::string blockTemplate;  // its first child is the part that gets scaled
  engine::Transform* shapeContainer = nullptr;
  engine::Transform* buildingContainer = nullptr;
  std::int32_t buildingCount = 10;
  float totalSize = 5.0f;
  float xoffset = 5.0f;
  std::vector<std::string> buildingTemplates;
  engine::Vec3 padding{0.0f};
  std::int32_t gridW = 11;
  std::int32_t gridH = 11;
  engine::Vec3 shapeScale{1.0f};
  engine::Vec3 shapeScaleMax{1.0f};
  float stepGap = 1.0f;
  ShapeType shapeType = ShapeType::Triangle;
  float arcRadius = 5.0f;

  void CreateBladeGrid();
  void CreateShape();
  void CreateBuildings();
  static void DestroyAllChildren(engine::Transform& t);

  const char* typeName() const override { return "LevelCreatorTools"; }

 private:
  engine::Vec3 ScaleAt(int i) const;
  // A copy of the block template at a world point, its first child scaled; nullptr (logged)
  // when the template does not load.
  engine::GameObject* PlaceBlock(engine::Vec3 position, engine::Vec3 scale);
  void CreateTriangle();
  void CreateGrid();
  void CreateSteps();
  void CreateArc();
};
