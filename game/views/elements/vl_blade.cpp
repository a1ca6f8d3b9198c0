/*
 * Cuts destructible bodies that enter the blade's trigger when their layer is in the sliceLayer
 * mask. The plane is read from the blade at the moment of contact, and the cut is queued on the
 * body instead of being made here.
 */
#include "game/views/elements/vl_blade.h"

#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/destruction/destructible_body.h"
#include "engine/physics/collider.h"
#include "game/services/core/dbg.h"

namespace {

std::string VectorText(engine::Vec3 v) {
  char buffer[96];
  // snprintf cuts text that does not fit, so huge coordinates only shorten the log line.
  std::snprintf(buffer, sizeof(buffer), "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return buffer;
}

}  // namespace

void VLBlade::Awake() {
  targetLayer = static_cast<std::int32_t>(sliceLayer);
}

void VLBlade::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& target = other.gameObject();
  const int layer = target.layer();
  // One bit per layer: a mask of 8 (1 << 3) admits only layer 3. The range is checked first
  // because shifting by a negative count or by 32 is undefined.
  if (layer < 0 || layer > 31 || (sliceLayer & (1u << layer)) == 0) return;
  Slice(&target, GetSlicePlane());
}

std::pair<engine::Vec3, engine::Vec3> VLBlade::GetSlicePlane() const {
  // The second vector is constant, so turning the blade does not change it.
  return {transform().position(), engine::Vec3(-1.0f, 0.0f, 0.0f)};
}

void VLBlade::Slice(engine::GameObject* targetObject,
                    std::pair<engine::Vec3, engine::Vec3> slicePlane) {
  auto* body = targetObject ? targetObject->GetComponent<engine::DestructibleBody>() : nullptr;
  if (!body || !body->CanSlice()) return;
  Dbg::Log(this, "plane : " + VectorText(slicePlane.first) + "  " + VectorText(slicePlane.second));
  body->QueueSlice(slicePlane.first, slicePlane.second);
  // With a force of zero or less, neither the force nor affectInactive is passed to the body.
  if (force > 0.0f) {
    body->setSliceForce(force);
    body->setAffectInactive(affectInactive);
  }
}
