/*
 * Builds three kinds of authoring geometry by cloning templates under a container and positioning
 * each copy. CreateBladeGrid and CreateShape empty their container first, so a new run replaces
 * the last result. CreateShape hands over to one builder chosen by shapeType; these builders take
 * sizes from ScaleAt and place copies through PlaceBlock. Cloning goes through Place, which logs a
 * failure and returns null, and the builders stop at the first null block.
 */
#include "game/leveleditor/tools/level_creator_tools.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"

namespace {
engine::GameObject* Place(const std::string& templatePath, engine::Transform* parent,
                          const char* what) {
  if (templatePath.empty()) {
    engine::Log::Error(std::string("LevelCreatorTools: no ") + what + " template");
    return nullptr;
  }
  engine::GameObject* copy = engine::Resources::CloneTemplate(templatePath, parent);
  if (!copy) engine::Log::Error("LevelCreatorTools: cannot load \"" + templatePath + "\"");
  return copy;
}
}  // namespace

// Takes child 0 until none is left, so it relies on Destroy detaching the child at once; if the
// removal were deferred, the loop would not end.
void LevelCreatorTools::DestroyAllChildren(engine::Transform& t) {
  while (t.childCount() > 0) engine::GameObject::Destroy(&t.GetChild(0)->gameObject());
}

void LevelCreatorTools::CreateBladeGrid() {
  if (!bladeContainer) {
    engine::Log::Error("LevelCreatorTools: no blade container");
    return;
  }
  DestroyAllChildren(*bladeContainer);
  // Spacing between blades: a totalSize of 5 over a gridW of 11 gives about 0.45.
  const float s = totalSize / static_cast<float>(gridW);
  auto blade = [&](engine::Vec3 position, engine::Vec3 angles) {
    engine::GameObject* copy = Place(bladeTemplate, bladeContainer, "blade");
    if (!copy) return false;
    copy->transform().SetPositionAndRotation(position, engine::FromEuler(angles));
    return true;
  };
  for (int k = 0; k < gridW; ++k) {
    // Stopping at the first failure gives one logged error for an unusable template instead of one
    // per blade.
    if (!blade({xoffset, static_cast<float>(k) * s, s}, {0, 90, 0})) return;
  }
  for (int k = 0; k < gridW; ++k) {
    // Runs along z from minus half of totalSize at half height: with size 5 and 11 blades, from
    // -2.5 to about 2.05, one spacing short of +2.5.
    blade({xoffset, totalSize * 0.5f, -totalSize * 0.5f + static_cast<float>(k) * s}, {0, 90, -90});
  }
  blade({0, totalSize, 0}, {90, 90, 0});
}

engine::Vec3 LevelCreatorTools::ScaleAt(int i) const {
  // The divisor is gridW, not gridW - 1. With gridW 11, a loop from 0 to 10 starts at shapeScale
  // and ends 10/11 of the way to shapeScaleMax, while the triangle's rows 1 to 11 reach the
  // maximum in the last row.
  const float t = std::clamp(static_cast<float>(i) / static_cast<float>(gridW), 0.0f, 1.0f);
  return shapeScale + (shapeScaleMax - shapeScale) * t;
}

engine::GameObject* LevelCreatorTools::PlaceBlock(engine::Vec3 position, engine::Vec3 scale) {
  engine::GameObject* block = Place(blockTemplate, shapeContainer, "block");
  if (!block) return nullptr;
  block->transform().SetPositionAndRotation(position, engine::Quat(1, 0, 0, 0));
  if (block->transform().childCount() > 0) block->transform().GetChild(0)->setLocalScale(scale);
  return block;
}

void LevelCreatorTools::CreateShape() {
  if (!shapeContainer) {
    engine::Log::Error("LevelCreatorTools: no shape container");
    return;
  }
  DestroyAllChildren(*shapeContainer);
  switch (shapeType) {
    case ShapeType::Triangle:
      CreateTriangle();
      break;
    case ShapeType::Grid:
      CreateGrid();
      break;
    case ShapeType::Steps:
      CreateSteps();
      break;
    case ShapeType::Arc:
      CreateArc();
      break;
  }
}

// Row i holds i blocks and lies below row i - 1, the single top block being at y 0. With scale 1
// and no padding, row 3 starts at z -1 and puts blocks at -1, 0 and 1, centred under the top one.
void LevelCreatorTools::CreateTriangle() {
  for (int i = 1; i <= gridW; ++i) {
    const engine::Vec3 scale = ScaleAt(i);
    const float y = (padding.y + scale.y) * static_cast<float>(1 - i);
    float z = padding.z + static_cast<float>(1 - i) * scale.z * 0.5f;
    for (int b = 0; b < i; ++b) {
      if (!PlaceBlock({0.0f, y, z}, scale)) return;
      z += scale.z + padding.z;
    }
  }
}

void LevelCreatorTools::CreateGrid() {
  for (int i = 0; i < gridW; ++i) {
    const engine::Vec3 scale = ScaleAt(i);
    // Blocks within a column share one scale, so y can accumulate, while z is worked out afresh
    // from this column's own scale and index.
    const float z = (scale.z + padding.z) * static_cast<float>(i);
    float y = 0.0f;
    for (int h = 0; h < gridH; ++h) {
      if (!PlaceBlock({0.0f, y, z}, scale)) return;
      y += scale.y + padding.y;
    }
  }
}

// The position accumulates because step sizes may differ. With scale 1, stepGap 1 and no padding,
// the blocks go to (0,0,0), (0,1,1), (0,2,2).
void LevelCreatorTools::CreateSteps() {
  engine::Vec3 position{0.0f};
  for (int i = 0; i < gridW; ++i) {
    const engine::Vec3 scale = ScaleAt(i);
    if (!PlaceBlock(position, scale)) return;
    position.y += padding.y + scale.y;
    position.z += (scale.x + padding.x) * stepGap;
  }
}

void LevelCreatorTools::CreateArc() {
  for (int i = 0; i < gridW; ++i) {
    // Starts straight up at 90 degrees and goes down towards 0 without reaching it: with gridW 11
    // the last block is at about 8.2 degrees.
    const float degrees = 90.0f - static_cast<float>(i) * 90.0f / static_cast<float>(gridW);
    const float a = glm::radians(degrees);
    if (!PlaceBlock({0.0f, arcRadius * std::sin(a), arcRadius * std::cos(a)}, ScaleAt(i))) return;
  }
}

void LevelCreatorTools::CreateBuildings() {
  if (!buildingContainer || buildingTemplates.empty()) {
    engine::Log::Error("LevelCreatorTools: no building container or no building templates");
    return;
  }
  float z = 0.0f;
  for (int i = 0; i < buildingCount; ++i) {
    // The result is used directly as an index, so Range must leave out its upper bound.
    const int pick = engine::Random::Global().Range(0, static_cast<int>(buildingTemplates.size()));
    engine::GameObject* copy =
        Place(buildingTemplates[static_cast<std::size_t>(pick)], buildingContainer, "building");
    if (!copy) return;
    copy->transform().setLocalPosition({0.0f, 0.0f, z});
    copy->transform().setLocalScale({10.0f, 10.0f, 10.0f});
    // A running total: draws of 80 and 100 put the first three buildings at z 0, 80 and 180.
    z += static_cast<float>(engine::Random::Global().Range(70, 150));
  }
}
