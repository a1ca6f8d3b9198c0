/*
 * Builds the authoring scene's debug panel and connects its entries to one EditorSceneDriver.
 * Buttons and the obstacle type become request bits that the driver serves in its Update, while
 * numbers, the editor mode and the shape type are written through at once. Every entry goes
 * through the local Add, which notes its name so that Unregister can later remove exactly these
 * entries. The callbacks refer to the driver, so Unregister must run before the driver is gone.
 */
#include "game/debug/editor_scene/editor_panel_options.h"

#include <string>
#include <vector>

#include "engine/debug/debug_options.h"
#include "game/debug/editor_scene/editor_scene_driver.h"
#include "game/leveleditor/tools/level_creator_tools.h"
#include "game/leveleditor/tools/level_data_saver.h"

namespace {

using engine::DebugOptions;
using Request = EditorSceneDriver::Request;

// One list for the whole program, created on first use; the entries therefore belong to the driver
// registered last.
std::vector<std::string>& Registered() {
  static std::vector<std::string> names;
  return names;
}

void Add(DebugOptions::Option option) {
  // The name is copied before the option is moved from; in the other order an emptied name could
  // be recorded and the entry never removed.
  Registered().push_back(option.name);
  DebugOptions::Add(std::move(option));
}

// A press only sets a bit, so pressing twice before the next Update asks once.
void AddRequest(EditorSceneDriver& d, const char* name, const char* category, Request r) {
  Add(DebugOptions::Action(name, category, [&d, r] { d.Ask(r); }));
}

// A number field of the creator tools, read and written where it lives.
template <typename T, typename Field>
void AddToolNumber(EditorSceneDriver& d, const char* name, const char* category, double min,
                   double max, Field field) {
  // T picks the panel's number kind and also the cast on writing: for an int32 field, 7.0 is
  // stored as 7. The field accessor returns a reference, so the same accessor serves both reading
  // and writing.
  constexpr auto kind = std::is_integral_v<T> ? DebugOptions::Kind::Int : DebugOptions::Kind::Float;
  Add(DebugOptions::Number(
      name, category, kind, min, max,
      [&d, field] { return d.tools ? static_cast<double>(field(*d.tools)) : 0.0; },
      [&d, field](double v) {
        // tools is checked on each use because the entry exists even when the scene has none;
        // reads then give 0.
        if (d.tools) field(*d.tools) = static_cast<T>(v);
      }));
}

}  // namespace

void EditorPanelOptions::Register(EditorSceneDriver& d) {
  // Drops the entries of an earlier call first, so registering again neither doubles them nor
  // leaves callbacks to a previous driver.
  Unregister();
  Add(DebugOptions::Number(
      "EditorLevel", "Editor", DebugOptions::Kind::Int, 1.0, 100000.0,
      [&d] { return d.saver ? static_cast<double>(d.saver->levelNo) : 0.0; },
      [&d](double v) {
        if (d.saver) d.saver->levelNo = static_cast<std::int32_t>(v);
      }));
  AddRequest(d, "SaveLevelData", "Editor", Request::SaveLevelData);
  // Index 0 is Course and 1 is Markers, matching the order of the labels.
  Add(DebugOptions::Choice(
      "EditorMode", "Editor", {"Course", "Markers"}, [&d] { return d.markerMode ? 1 : 0; },
      [&d](int v) { d.SetMarkerMode(v == 1); }));

  Add(DebugOptions::Choice(
      "ObstacleType", "Obstacles", {"Square3x3", "Cube2x2x2", "Sphere2"},
      [&d] { return static_cast<int>(d.shownType()); },
      [&d](int v) {
        // The index is cast straight to the enum, so the labels must keep the enumerators' order.
        // The type is stored beside the request bit; if two are chosen before the next Update, the
        // later one counts.
        d.requestedType = static_cast<ObstacleType>(v);
        d.Ask(Request::SetObstacleType);
      }));
  AddRequest(d, "AddObstacle", "Obstacles", Request::AddObstacle);
  AddRequest(d, "RemoveObstacle", "Obstacles", Request::RemoveObstacle);

  constexpr const char* kShapes = "Shapes";
  // Here too the label order must follow ShapeType. The driver's tab key steps through the same
  // four values.
  Add(DebugOptions::Choice(
      "ShapeType", kShapes, {"Triangle", "Grid", "Steps", "Arc"},
      [&d] { return d.tools ? static_cast<int>(d.tools->shapeType) : 0; },
      [&d](int v) {
        if (d.tools) d.tools->shapeType = static_cast<ShapeType>(v);
      }));
  using T = LevelCreatorTools;
  // The explicit reference return matters in these accessors: without it the lambda would return a
  // copy, which could not be assigned to.
  AddToolNumber<std::int32_t>(
      d, "GridW", kShapes, 1, 50, [](T & t) -> auto& { return t.gridW; });
  AddToolNumber<std::int32_t>(
      d, "GridH", kShapes, 1, 50, [](T & t) -> auto& { return t.gridH; });
  AddToolNumber<float>(
      d, "ShapeScaleX", kShapes, 0.1, 10, [](T & t) -> auto& { return t.shapeScale.x; });
  AddToolNumber<float>(
      d, "ShapeScaleY", kShapes, 0.1, 10, [](T & t) -> auto& { return t.shapeScale.y; });
  AddToolNumber<float>(
      d, "ShapeScaleZ", kShapes, 0.1, 10, [](T & t) -> auto& { return t.shapeScale.z; });
  AddToolNumber<float>(
      d, "ShapeScaleMaxX", kShapes, 0.1, 10, [](T & t) -> auto& { return t.shapeScaleMax.x; });
  AddToolNumber<float>(
      d, "ShapeScaleMaxY", kShapes, 0.1, 10, [](T & t) -> auto& { return t.shapeScaleMax.y; });
  AddToolNumber<float>(
      d, "ShapeScaleMaxZ", kShapes, 0.1, 10, [](T & t) -> auto& { return t.shapeScaleMax.z; });
  AddRequest(d, "CreateShape", kShapes, Request::CreateShape);

  constexpr const char* kBlades = "Blades and buildings";
  AddRequest(d, "CreateBladeGrid", kBlades, Request::CreateBladeGrid);
  AddToolNumber<std::int32_t>(
      d, "BuildingCount", kBlades, 1, 100, [](T & t) -> auto& { return t.buildingCount; });
  AddRequest(d, "CreateBuildings", kBlades, Request::CreateBuildings);

  constexpr const char* kPatterns = "Patterns";
  // The driver serves these seven together and switches to marker mode first if needed.
  AddRequest(d, "AddPattern", kPatterns, Request::AddPattern);
  AddRequest(d, "SavePattern", kPatterns, Request::SavePattern);
  AddRequest(d, "UndoMarker", kPatterns, Request::UndoMarker);
  AddRequest(d, "DeletePattern", kPatterns, Request::DeletePattern);
  AddRequest(d, "NewPattern", kPatterns, Request::NewPattern);
  AddRequest(d, "PreviousPattern", kPatterns, Request::PreviousPattern);
  AddRequest(d, "NextPattern", kPatterns, Request::NextPattern);
}

void EditorPanelOptions::Unregister() {
  for (const std::string& name : Registered()) DebugOptions::Remove(name);
  // Emptying the list makes a second Unregister do nothing.
  Registered().clear();
}
