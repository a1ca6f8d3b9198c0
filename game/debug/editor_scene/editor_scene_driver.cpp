/*
 * Runs the authoring scene: each frame it turns keys, panel requests and the pointer into edits of
 * obstacles, creator tools, level data and patterns. Panel buttons set bits through Ask, and
 * Update takes those bits beside the matching keys, so both lead to the same operations. Pointer
 * presses are projected onto the ground; the last hit and the picked obstacle are kept between
 * frames as the target for adding, retyping and removing. Start applies the initial mode and
 * registers the panel, and OnDestroy takes the panel down because its callbacks refer to this
 * driver.
 */
#include "game/debug/editor_scene/editor_scene_driver.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "game/debug/editor_scene/editor_panel_options.h"
#include "game/leveleditor/tools/level_creator_tools.h"
#include "game/leveleditor/tools/level_data_saver.h"
#include "game/leveleditor/tools/level_editor.h"
#include "game/session/level/level_obstacles.h"
#include "game/views/obstacles/obstacle_view_controller.h"

void EditorSceneDriver::Start() {
  // Scene-placed obstacles are not drawn from the pool, so nothing has laid their blocks out.
  if (engine::Transform* container = ObstacleContainer()) {
    for (engine::Transform* child : container->children()) {
      if (auto* view = child->gameObject().GetComponent<ObstacleViewController>())
        view->Rearrange();
    }
  }
  // Applies the initial mode so that the camera and the pattern editor's enabled state agree with
  // markerMode from the first frame.
  SetMarkerMode(markerMode);
  EditorPanelOptions::Register(*this);
}

void EditorSceneDriver::OnDestroy() {
  EditorPanelOptions::Unregister();
}

// Reads and clears one request, so each is served once. With bits 1 and 4 set (value 18), taking
// AddObstacle, bit 4, returns true and leaves 2.
bool EditorSceneDriver::Take(Request r) {
  const bool asked = (requests_ & Bit(r)) != 0;
  requests_ &= ~Bit(r);
  return asked;
}

void EditorSceneDriver::ServePatternRequests() {
  constexpr Request kPattern[] = {
      Request::AddPattern, Request::SavePattern,     Request::UndoMarker, Request::DeletePattern,
      Request::NewPattern, Request::PreviousPattern, Request::NextPattern};
  // Looks at the bits without clearing them, so the mode is switched once before the first action
  // takes its bit.
  std::uint32_t asked = 0;
  for (Request r : kPattern) asked |= requests_ & Bit(r);
  if (!asked || !patternEditor) return;
  // The markers live in the pattern editor's area: show it.
  if (!markerMode) SetMarkerMode(true);
  if (Take(Request::AddPattern)) patternEditor->AddPattern();
  if (Take(Request::SavePattern)) patternEditor->Save();
  if (Take(Request::UndoMarker)) patternEditor->Undo();
  if (Take(Request::DeletePattern)) patternEditor->Delete();
  if (Take(Request::NewPattern)) patternEditor->CreateTemplate();
  if (Take(Request::PreviousPattern)) patternEditor->CreateBeforePattern();
  if (Take(Request::NextPattern)) patternEditor->CreateNextPattern();
}

void EditorSceneDriver::SetMarkerMode(bool on) {
  markerMode = on;
  if (patternEditor) patternEditor->setEnabled(on);
  if (!camera) return;
  if (on) {
    camera->SetPositionAndRotation(markerCameraPosition, engine::Quat(1, 0, 0, 0));
  } else {
    camera->SetPositionAndRotation(courseCameraPosition, engine::FromEuler(courseCameraAngles));
  }
  dragging_ = false;
}

// Obstacles live under the second child of levelElements. Callers must handle nullptr, which means
// the saver, its root or that child is absent.
engine::Transform* EditorSceneDriver::ObstacleContainer() const {
  if (!saver || !saver->levelElements || saver->levelElements->childCount() < 2) return nullptr;
  return saver->levelElements->GetChild(1);
}

bool EditorSceneDriver::GroundPoint(engine::Vec2 screen, engine::Vec3& out) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::CameraRay ray = cam->ScreenPointToRay(screen);
  // The small negative limit also rejects almost level rays, which would divide by nearly zero and
  // hit extremely far away.
  if (ray.direction.y > -1e-4f) return false;  // above the horizon
  // Solves origin.y + t * direction.y = 0 for the ground plane y = 0: from height 60 with
  // direction.y -0.8, t is 75.
  const float t = -ray.origin.y / ray.direction.y;
  out = ray.GetPoint(t);
  return true;
}

engine::GameObject* EditorSceneDriver::Nearest(engine::Vec3 groundPoint) const {
  engine::Transform* container = ObstacleContainer();
  if (!container) return nullptr;
  engine::GameObject* best = nullptr;
  // Starting from the pick radius makes it the limit: an obstacle exactly 3 units away is not
  // picked. Height is ignored, and of two equally near obstacles the earlier child wins.
  float bestDistance = kPickRadius;
  for (engine::Transform* child : container->children()) {
    const engine::Vec3 p = child->position();
    const float d = std::hypot(p.x - groundPoint.x, p.z - groundPoint.z);
    if (d < bestDistance) {
      bestDistance = d;
      best = &child->gameObject();
    }
  }
  return best;
}

void EditorSceneDriver::HandlePointer() {
  const auto& fingers = engine::Input::fingers();
  const engine::Finger* finger = nullptr;
  for (const engine::Finger& f : fingers) {
    // While no finger is tracked (-1), only one that went down this very frame is accepted, so a
    // finger already held when course mode begins does not start a pick. After that the same index
    // is followed.
    if (finger_ < 0 ? f.downFrame == engine::Time::frameCount() : f.index == finger_) {
      finger = &f;
      break;
    }
  }
  if (!finger) {
    // Releasing ends the drag but keeps picked_, so the keys can still retype or remove that
    // obstacle.
    finger_ = -1;
    dragging_ = false;
    return;
  }
  engine::Vec3 ground;
  // Off the ground nothing changes: a dragged obstacle waits where it was, and a press that begins
  // there is not tracked later.
  if (!GroundPoint(finger->screenPosition, ground)) return;
  if (finger_ < 0) {
    finger_ = finger->index;
    lastGround_ = ground;
    // A press on empty ground clears the earlier pick.
    picked_ = Nearest(ground);
    dragging_ = picked_ != nullptr;
    return;
  }
  lastGround_ = ground;
  if (dragging_ && picked_) {
    const engine::Vec3 p = picked_->transform().position();
    // Only x and z follow the pointer; the obstacle keeps its height.
    picked_->transform().setPosition({ground.x, p.y, ground.z});
  }
}

engine::GameObject* EditorSceneDriver::AddObstacle(engine::Vec3 groundPoint) {
  engine::Transform* container = ObstacleContainer();
  if (!container) {
    engine::Log::Error("EditorSceneDriver: no obstacle container");
    return nullptr;
  }
  const std::string path = std::string("Prefabs/") + LevelObstacles::TemplateKey(obstacleType);
  engine::GameObject* obstacle = engine::Resources::CloneTemplate(path, container);
  if (!obstacle) {
    engine::Log::Error("EditorSceneDriver: cannot load \"" + path + "\"");
    return nullptr;
  }
  obstacle->transform().setPosition({groundPoint.x, 1.0f, groundPoint.z});
  obstacle->transform().setLocalScale({1.0f, 1.0f, 1.0f});
  if (auto* view = obstacle->GetComponent<ObstacleViewController>()) {
    // shownType and SetObstacleType read the type back from this data, so it must match the
    // template that was cloned.
    view->obstacleData.obstacleType = obstacleType;
    view->Rearrange();
  }
  // The new obstacle becomes the picked one, so a type or remove key that follows acts on it.
  picked_ = obstacle;
  return obstacle;
}

void EditorSceneDriver::SetObstacleType(ObstacleType type) {
  // Set before the replacement below, because AddObstacle builds whatever obstacleType says.
  obstacleType = type;
  if (!picked_) return;
  auto* view = picked_->GetComponent<ObstacleViewController>();
  if (!view || view->obstacleData.obstacleType == type) return;
  // Another type is another template: put a new obstacle where the picked one stood.
  const engine::Vec3 at = picked_->transform().position();
  // Rotation and sibling index are read before the old obstacle is destroyed.
  const engine::Quat rotation = picked_->transform().rotation();
  const int sibling = picked_->transform().GetSiblingIndex();
  engine::GameObject::Destroy(picked_);
  picked_ = nullptr;
  if (engine::GameObject* obstacle = AddObstacle(at)) {
    // AddObstacle puts the object at height 1, so the full old position is restored here along
    // with the rotation.
    obstacle->transform().SetPositionAndRotation(at, rotation);
    obstacle->transform().SetSiblingIndex(sibling);
  }
}

ObstacleType EditorSceneDriver::shownType() const {
  if (picked_) {
    if (auto* view = picked_->GetComponent<ObstacleViewController>())
      return view->obstacleData.obstacleType;
  }
  return obstacleType;
}

void EditorSceneDriver::RemovePicked() {
  if (!picked_) return;
  engine::GameObject::Destroy(picked_);
  // Cleared together with the destroy so that later keys and drags do not reach a destroyed
  // object.
  picked_ = nullptr;
  dragging_ = false;
}

void EditorSceneDriver::Update() {
  using engine::Input;
  // Toggled first, so the rest of this frame already follows the new mode.
  if (Input::GetKeyDown("m")) SetMarkerMode(!markerMode);
  // If the key is down, Take is not evaluated and its bit stays until requests_ is reset below; a
  // key and a button in the same frame therefore act once.
  if ((Input::GetKeyDown("return") || Take(Request::SaveLevelData)) && saver)
    saver->SaveLevelData();
  if (tools) {
    if (Input::GetKeyDown("b") || Take(Request::CreateBladeGrid)) tools->CreateBladeGrid();
    if (Input::GetKeyDown("h") || Take(Request::CreateShape)) tools->CreateShape();
    if (Input::GetKeyDown("g") || Take(Request::CreateBuildings)) tools->CreateBuildings();
    if (Input::GetKeyDown("tab"))
      tools->shapeType = static_cast<ShapeType>((static_cast<int>(tools->shapeType) + 1) % 4);
  }
  ServePatternRequests();
  // Panel requests for obstacles are served in either mode; keys and the pointer only on
  // the course.
  if (Take(Request::AddObstacle)) AddObstacle(lastGround_);
  // Served after AddObstacle: if both were asked for, the obstacle just added is the picked one
  // and is retyped.
  if (Take(Request::SetObstacleType)) SetObstacleType(requestedType);
  if (Take(Request::RemoveObstacle)) RemovePicked();
  requests_ = 0;  // asked for without the component they need
  if (markerMode) return;
  // Runs before the keys, so "o" pressed in the same frame as a click adds at the new ground
  // point.
  HandlePointer();
  if (Input::GetKeyDown("o")) AddObstacle(lastGround_);
  if (Input::GetKeyDown("1")) SetObstacleType(ObstacleType::Square3x3);
  if (Input::GetKeyDown("2")) SetObstacleType(ObstacleType::Cube2x2x2);
  if (Input::GetKeyDown("3")) SetObstacleType(ObstacleType::Sphere2);
  if (Input::GetKeyDown("x")) RemovePicked();
}
