#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/path/spline_path.h"

namespace engine {
class CoursePath;
}

// A test walker: follows a course path at a constant speed, turning smoothly toward the
// path's heading and standing on the ground below it, until it has walked the path's length.
class PathFollowerTest : public engine::Component {
 public:
  engine::CoursePath* path = nullptr;  // editor-set
  engine::EndOfPath end = engine::EndOfPath::Loop;
  float speed = 0.0f;
  float dstTravelled = 0.0f;
  std::uint32_t groundMask = 0;
  float pathLength = 0.0f;
  engine::Quat finalRot{1, 0, 0, 0};
  float turningSpeed = 0.5f;  // fraction per frame
  float heightOffset = 10.0f;
  float adjustmentOffset = 0.2f;
  bool shouldRun = false;

  // What the editor does when a field changes: put the walker on the path at dstTravelled.
  void OnValidate();

  void Start() override;
  void Update() override;
  const char* typeName() const override { return "PathFollowerTest"; }

 private:
  void SnapToGround(bool log);
};
