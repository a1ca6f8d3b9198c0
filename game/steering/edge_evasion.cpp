/*
 * Casts a single ray and uses only whether it hit: ground found means no force, a miss means minus
 * the horizontal velocity.
 */
#include "game/steering/edge_evasion.h"

#include "engine/physics/physics.h"
#include "engine/render/debug_lines.h"
#include "game/steering/steering_queries.h"

EdgeEvasion::EdgeEvasion(float distance, std::string_view layerName)
    : EdgeEvasion(distance, steering::LayerMask(layerName)) {}

EdgeEvasion::EdgeEvasion(float distance, std::uint32_t layerMask)
    : distance(distance), layerMask(layerMask) {}

engine::Vec3 EdgeEvasion::GetForce(const Agent& agent) const {
  // At rest the forward part is zero and the probe points straight down.
  const engine::Vec3 dir = engine::SafeNormalize(engine::SafeNormalize(agent.velocity) +
                                                 engine::Vec3(0.0f, -1.0f, 0.0f));
  engine::DebugLines::DrawRay(agent.position, dir * distance, {1.0f, 0.0f, 0.0f, 1.0f});
  // For level motion a `distance` of 2 looks about 1.41 ahead and 1.41 down, so ground lower than
  // that counts as missing.
  if (engine::Physics::Raycast(agent.position, dir, distance, layerMask)) return engine::Vec3(0.0f);
  return {-agent.velocity.x, 0.0f, -agent.velocity.z};
}
