#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
class WorldText;
}  // namespace engine

// An enemy pattern editor: clicks inside the 10 x 10 area around the origin place markers,
// keys store and browse patterns of marker positions. Patterns live in memory only.
class LevelEditor : public engine::Component {
 public:
  static constexpr float kAreaHalfSize = 5.0f;
  static constexpr float kClickDepth = 10.0f;

  std::string enemyTemplate;                   // editor-set resource path
  engine::WorldText* patternNumber = nullptr;  // editor-set
  std::vector<engine::GameObject*> createdEnemies;
  std::vector<std::vector<engine::Vec3>> patternPositions;
  std::int32_t patternIndex = 0;
  std::int32_t selectedPattern = 0;
  std::int32_t showPattern = 0;

  void Start() override;
  void Update() override;

  void Add();
  // A marker at a world point when it lies inside the area; false when it does not.
  bool AddAt(engine::Vec3 world);
  void CreateEnemy(engine::Vec3 point);
  void AddPattern();
  void Save();
  void Undo();
  void Delete();
  void CreateTemplate();
  void Clear();
  void CreateBeforePattern();
  void CreateNextPattern();
  void LoadPattern(std::int32_t number);
  void UpdatePatten(std::int32_t number);
  void Load();

  const char* typeName() const override { return "LevelEditor"; }

 private:
  void ShowLabel(const std::string& text);
  void ShowStored(std::int32_t index);
  bool PointerPressedThisFrame() const;
};
