#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/live_list.h"
#include "engine/render/virtual_camera.h"

namespace engine {

class Camera;

// Drives the Camera on its object from the virtual cameras: shows the one of highest
// priority and, when that changes, blends from the previous view over `defaultBlendTime`
// seconds with an ease in-out. The renderer steps every brain once per frame before drawing.
class CameraBrain : public Component {
 public:
  CameraBrain() = default;
  ~CameraBrain() override;

  float defaultBlendTime = 0.5f;
  // Blend on unscaled time (keeps cutting while the game is paused).
  bool ignoreTimeScale = false;

  VirtualCamera* activeVirtualCamera() const { return active_.get(); }
  bool isBlending() const { return blending_; }
  // 0 at the start of a blend, 1 when done (and when not blending).
  float blendProgress() const;

  // Steps this brain: picks the live virtual camera and moves the camera.
  void ManualUpdate(float dt);
  // Steps every enabled brain with the frame's (scaled or unscaled) time.
  static void UpdateAll();

  const char* typeName() const override { return "CameraBrain"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<CameraBrain>;
  void Apply(const CameraPose& pose);
  int liveSlot_ = -1;
  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> from_;  // the camera blended from, while it lives
  CameraPose fromSnapshot_;  // its last pose (or the mid-blend view when one was cut)
  CameraPose output_;
  bool hasOutput_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
};

}  // namespace engine
