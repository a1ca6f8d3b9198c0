#include "game/debug/maze_scene/wall_push_out.h"

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {
// A corner can need a second pass once the first wall has pushed the object into the next.
constexpr int kPasses = 3;
}  // namespace

void WallPushOut::LateUpdate() {
  const std::uint32_t mask = engine::Layers::GetMask({layer});
  engine::Vec3 p = transform().position();
  for (int pass = 0; pass < kPasses; ++pass) {
    bool moved = false;
    for (const engine::Collider* c : engine::Physics::OverlapSphere(p, radius, mask)) {
      const engine::Vec3 nearest = c->ClosestPoint(p);
      engine::Vec3 away = p - nearest;
      away.y = 0.0f;
      const float d = engine::Magnitude(away);
      // Centre inside the collider: nothing tells which side it came from; leave it.
      if (d >= radius || d <= 1e-6f) continue;
      p += away / d * (radius - d);
      moved = true;
    }
    if (!moved) break;
  }
  transform().setPosition(p);
}
