/*
 * Picks the main camera from the live list and converts points between world, viewport and screen
 * space. Going out, a point passes through the view and projection matrices. Coming back, it is
 * rebuilt directly from the field of view, aspect and depth, with no matrix inverse. Both ways use
 * the same clamped field of view and the same pixel size, which must stay matched for a round trip
 * to return the starting point.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"

namespace engine {

Camera::~Camera() {
  LiveList<Camera>::Remove(liveSlot_);
}
void Camera::OnEnable() {
  LiveList<Camera>::Add(this, liveSlot_);
}
void Camera::OnDisable() {
  LiveList<Camera>::Remove(liveSlot_);
}

// Ties in depth go to the lower instance id, so the answer does not depend on list order. The
// untagged fallback ignores depth and takes the lowest id.
Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : allCameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) {
      if (!tagged || c->depth < tagged->depth ||
          (c->depth == tagged->depth && c->instanceId() < tagged->instanceId())) {
        tagged = c;
      }
    } else if (!any || c->instanceId() < any->instanceId()) {
      any = c;
    }
  }
  return tagged ? tagged : any;
}

int Camera::pixelWidth() const {
  return targetWidth_ > 0 ? targetWidth_ : Screen::width();
}
int Camera::pixelHeight() const {
  return targetHeight_ > 0 ? targetHeight_ : Screen::height();
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}
void Camera::SetTargetSize(int width, int height) {
  targetWidth_ = width;
  targetHeight_ = height;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Scale does not belong in a view; rebuild it from position and rotation.
  const Mat4 cameraToWorld =
      glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // The far plane must stay beyond the near one, or the projection would divide by zero.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(Clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad, aspect(), nearPlane,
                               farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * view;
  // Behind the camera w is negative; dividing still gives the mirrored point, as engines do.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // z is the view depth rather than the clip depth, which is what ViewportToWorldPoint expects
  // back.
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  // A point at view depth z: scale the ray through the viewport point to that depth.
  const float tanHalf = std::tan(Clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f);
  // With a 90 degree field of view and aspect 2, tanHalf is 1 and viewport (1, 0.5) gives (2, 0,
  // 1). At depth 10 that is 20 units right and 10 forward.
  const Vec3 viewDir((viewport.x * 2.0f - 1.0f) * tanHalf * aspect(),
                     (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
  const Transform& t = transform();
  return t.position() + t.rotation() * (viewDir * viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(Vec3(screen.x / static_cast<float>(pixelWidth()),
                                   screen.y / static_cast<float>(pixelHeight()), screen.z));
}

CameraRay Camera::ScreenPointToRay(Vec2 screen) const {
  // Any positive depth gives the same direction from the camera position, so 1 will do. The ray
  // itself starts at the near plane depth.
  const Vec3 far = ScreenToWorldPoint(Vec3(screen, 1.0f));
  const Vec3 origin = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
  return CameraRay{origin, SafeNormalize(far - transform().position())};
}

}  // namespace engine
