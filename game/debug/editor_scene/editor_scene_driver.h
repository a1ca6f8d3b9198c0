#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/leveleditor/level_data_enums.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class LevelDataSaver;
class LevelCreatorTools;
class LevelEditor;

// Drives the authoring scene from the keyboard and the pointer. In course mode a press on the
// ground picks the nearest obstacle within reach and drags it; "o" adds an obstacle of the
// chosen type at the last pressed ground point, "1".."3" choose the type (and retype the
// picked obstacle), "x" removes the picked one. "return" saves the level data, "b", "h" and
// "g" build blades, a shape and buildings, "tab" steps the shape type. "m" switches to marker
// mode, where the pattern editor takes the pointer and the camera faces its area. The same
// operations are debug options too (see EditorPanelOptions), among them "EditorLevel", the
// level number to save.
class EditorSceneDriver : public engine::Component {
 public:
  // What a panel button asks for; served in the next Update, where the keys are.
  enum class Request : std::uint8_t {
    SaveLevelData,
    CreateBladeGrid,
    CreateShape,
    CreateBuildings,
    AddObstacle,
    RemoveObstacle,
    SetObstacleType,  // to requestedType
    AddPattern,
    SavePattern,
    UndoMarker,
    DeletePattern,
    NewPattern,
    PreviousPattern,
    NextPattern,
  };

  static constexpr float kPickRadius = 3.0f;

  LevelDataSaver* saver = nullptr;       // editor-set
  LevelCreatorTools* tools = nullptr;    // editor-set
  LevelEditor* patternEditor = nullptr;  // editor-set
  engine::Transform* camera = nullptr;   // editor-set
  engine::Vec3 courseCameraPosition{0.0f, 60.0f, -5.0f};
  engine::Vec3 courseCameraAngles{60.0f, 0.0f, 0.0f};
  engine::Vec3 markerCameraPosition{0.0f, 0.0f, -10.0f};
  ObstacleType obstacleType = ObstacleType::Square3x3;
  bool markerMode = false;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // The operations the keys and the panel start.
  engine::GameObject* AddObstacle(engine::Vec3 groundPoint);
  void SetObstacleType(ObstacleType type);
  void RemovePicked();
  void SetMarkerMode(bool on);
  engine::GameObject* picked() const { return picked_; }
  // The picked obstacle's type, or the type the next added one gets when none is picked.
  ObstacleType shownType() const;
  void Ask(Request r) { requests_ |= Bit(r); }
  // The obstacle type a SetObstacleType request gives (the picked one is retyped).
  ObstacleType requestedType = ObstacleType::Square3x3;

  const char* typeName() const override { return "EditorSceneDriver"; }

 private:
  void HandlePointer();
  bool GroundPoint(engine::Vec2 screen, engine::Vec3& out) const;
  engine::Transform* ObstacleContainer() const;
  engine::GameObject* Nearest(engine::Vec3 groundPoint) const;
  static std::uint32_t Bit(Request r) { return 1u << static_cast<unsigned>(r); }
  bool Take(Request r);
  void ServePatternRequests();

  engine::GameObject* picked_ = nullptr;
  bool dragging_ = false;
  int finger_ = -1;
  engine::Vec3 lastGround_{0.0f, 0.0f, 20.0f};
  std::uint32_t requests_ = 0;
};
