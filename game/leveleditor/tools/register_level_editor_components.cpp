/*
 * Gives the registry a name for each level tool and for the members that can be set from data. Ref
 * is used for pointers to other objects and Field for plain values.
 */
#include "game/leveleditor/tools/register_level_editor_components.h"

#include "engine/core/component_registry.h"
#include "engine/path/course_path.h"
#include "engine/render/world_text.h"
#include "game/leveleditor/tools/level_creator_tools.h"
#include "game/leveleditor/tools/level_data_saver.h"
#include "game/leveleditor/tools/level_editor.h"

void RegisterLevelEditorComponents() {
  // LevelDataSaver refers to a CoursePath, so the path components are registered along with the
  // tools.
  engine::RegisterPathComponents();
  auto& registry = engine::ComponentRegistry::Get();
  using S = LevelDataSaver;
  // The puddles and obstalces members are left out because SaveLevelData fills them from
  // levelElements.
  registry.Register<S>("LevelDataSaver")
      .Ref("coursePath", &S::coursePath)
      .Ref("levelElements", &S::levelElements)
      .Field("levelNo", &S::levelNo);
  using T = LevelCreatorTools;
  registry.Register<T>("LevelCreatorTools")
      .Ref("bladeContainer", &T::bladeContainer)
      .Field("bladeTemplate", &T::bladeTemplate)
      .Field("blockTemplate", &T::blockTemplate)
      .Ref("shapeContainer", &T::shapeContainer)
      .Ref("buildingContainer", &T::buildingContainer)
      .Field("buildingCount", &T::buildingCount)
      .Field("totalSize", &T::totalSize)
      .Field("buildingTemplates", &T::buildingTemplates)
      .Field("padding", &T::padding)
      .Field("gridW", &T::gridW)
      .Field("gridH", &T::gridH)
      .Field("shapeScale", &T::shapeScale)
      .Field("shapeScaleMax", &T::shapeScaleMax)
      .Field("stepGap", &T::stepGap)
      .Field("shapeType", &T::shapeType)
      .Field("arcRadius", &T::arcRadius);
  using E = LevelEditor;
  // Only the set-up members are listed; markers, patterns and indices are working state that
  // starts from the class defaults or Start.
  registry.Register<E>("LevelEditor")
      .Field("enemyTemplate", &E::enemyTemplate)
      .Ref("patternNumber", &E::patternNumber);
}
