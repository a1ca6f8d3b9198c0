#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/live_list.h"

namespace engine {

class Transform;

// Where a camera is, where it looks and how wide.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;
};

// A candidate camera placement. The camera brain shows the enabled virtual camera of highest
// priority; among equal priorities the one enabled or re-prioritised last wins.
class VirtualCamera : public Component {
 public:
  VirtualCamera() = default;
  ~VirtualCamera() override;

  int priority() const { return priority_; }
  void SetPriority(int priority);

  // Follow target: the camera sits at its position plus `followOffset` (world axes). Without
  // one the virtual camera's own position is used.
  Ref<GameObject> follow;
  Vec3 followOffset{0.0f, 6.0f, -10.0f};
  // Seconds to close most of the gap to the follow point; 0 follows rigidly.
  float followDamping = 0.0f;
  // Look-at target: the camera turns to look at its position plus `lookAtOffset`. Without
  // one the virtual camera's own rotation is used.
  Ref<GameObject> lookAt;
  Vec3 lookAtOffset{0.0f};
  float fieldOfView = 60.0f;

  void SetFollow(GameObject* target) { follow = target; }
  void SetLookAt(GameObject* target) { lookAt = target; }

  // The pose this frame, shake included; advances damping by dt.
  CameraPose UpdatePose(float dt);
  const CameraPose& lastPose() const { return pose_; }
  // Counter bumped on enable and on a priority change, to break priority ties.
  std::uint64_t activationStamp() const { return stamp_; }
  bool shaking() const { return shake_.active(); }

  static const std::vector<VirtualCamera*>& live() { return LiveList<VirtualCamera>::items(); }
  // The enabled virtual camera with the highest priority, or nullptr.
  static VirtualCamera* Highest();

  const char* typeName() const override { return "VirtualCamera"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<VirtualCamera>;
  int priority_ = 10;
  std::uint64_t stamp_ = 0;
  int liveSlot_ = -1;
  int impulseListener_ = 0;
  bool hasDampedPosition_ = false;
  Vec3 dampedPosition_{0.0f};
  ImpulseShake shake_;
  CameraPose pose_;
};

}  // namespace engine
