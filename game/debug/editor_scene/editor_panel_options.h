#pragma once

class EditorSceneDriver;

// The authoring scene's entries of the debug options panel, by category:
// "Editor": EditorLevel (the level number saved, 1 to 100000), SaveLevelData, EditorMode
// (Course or Markers); "Obstacles": ObstacleType (shows the picked obstacle's; setting it retypes
// that one and chooses the type of the next added), AddObstacle, RemoveObstacle; "Shapes":
// ShapeType, GridW, GridH, the size gradient ShapeScale{X,Y,Z} to ShapeScaleMax{X,Y,Z},
// CreateShape; "Blades and buildings": CreateBladeGrid, BuildingCount, CreateBuildings; "Patterns":
// the pattern editor's keys (AddPattern, SavePattern, UndoMarker, DeletePattern, NewPattern,
// PreviousPattern, NextPattern). Actions become the driver's requests, served in its Update beside
// the keys.
class EditorPanelOptions {
 public:
  EditorPanelOptions() = delete;
  static void Register(EditorSceneDriver& driver);
  static void Unregister();
};
