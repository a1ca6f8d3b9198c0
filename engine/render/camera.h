#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/live_list.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

// A ray from the camera through a screen point, in world space.
struct CameraRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective view from its object's transform (looking along its forward axis). Screen
// points are pixels with the origin at the bottom left and y up; their z is the depth along
// the camera's forward axis, in world units.
class Camera : public Component {
 public:
  Camera() = default;
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  int depth = 0;  // among several tagged main cameras the lowest depth wins
  // Keeps the frame's depth as a texture that image-effect shaders sample
  // ("_CameraDepthTexture").
  bool renderDepthTexture = false;

  // The enabled camera tagged "MainCamera"; when none is tagged, the first enabled camera.
  static Camera* main();
  static const std::vector<Camera*>& allCameras() { return LiveList<Camera>::items(); }

  // The pixel size of the surface the camera draws into: the screen unless a capture set
  // another size for its duration.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  void SetTargetSize(int width, int height);  // 0, 0: the screen again

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;  // x, y in 0..1
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  CameraRay ScreenPointToRay(Vec2 screen) const;
  CameraRay ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2(screen)); }

  const char* typeName() const override { return "Camera"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<Camera>;
  int liveSlot_ = -1;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
};

}  // namespace engine
