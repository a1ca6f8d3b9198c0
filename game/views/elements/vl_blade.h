#pragma once
#include <cstdint>
#include <utility>

#include "engine/core/component.h"
#include "engine/destruction/slice_event.h"
#include "engine/math/math.h"

namespace engine {
class GameObject;
}

// A blade that cuts the destructible bodies it touches on its slice layers by a plane through
// its position facing -x.
class VLBlade : public engine::Component {
 public:
  std::uint32_t sliceLayer = 0;  // editor-set: a layer mask
  std::int32_t targetLayer = 0;  // the mask's bits, taken when created
  float force = 0.0f;            // editor-set: the push apart of the halves; 0 keeps the body's
  bool affectInactive = false;   // editor-set
  engine::SliceEvent sliceEvent;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // A point on the plane and its normal.
  std::pair<engine::Vec3, engine::Vec3> GetSlicePlane() const;
  void Slice(engine::GameObject* targetObject, std::pair<engine::Vec3, engine::Vec3> slicePlane);

  const char* typeName() const override { return "VLBlade"; }
};
