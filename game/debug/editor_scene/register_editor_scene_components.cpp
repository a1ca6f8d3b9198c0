/*
 * Adds the authoring scene's driver to the component registry on top of the level editor's own
 * components, so that scene data can set its object references and its camera and marker values by
 * the names given here.
 */
#include "game/debug/editor_scene/register_editor_scene_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/editor_scene/editor_scene_driver.h"
#include "game/leveleditor/tools/level_creator_tools.h"
#include "game/leveleditor/tools/level_data_saver.h"
#include "game/leveleditor/tools/level_editor.h"
#include "game/leveleditor/tools/register_level_editor_components.h"

void RegisterEditorSceneComponents() {
  // Brings in the level editor's components, so a caller needs this one call for both sets.
  RegisterLevelEditorComponents();
  using D = EditorSceneDriver;
  engine::ComponentRegistry::Get()
      .Register<D>("EditorSceneDriver")
      .Ref("saver", &D::saver)
      .Ref("tools", &D::tools)
      .Ref("patternEditor", &D::patternEditor)
      .Ref("camera", &D::camera)
      .Field("courseCameraPosition", &D::courseCameraPosition)
      .Field("courseCameraAngles", &D::courseCameraAngles)
      .Field("markerCameraPosition", &D::markerCameraPosition)
      .Field("obstacleType", &D::obstacleType)
      .Field("markerMode", &D::markerMode);
}
