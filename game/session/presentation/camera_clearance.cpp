#include "game/session/presentation/camera_clearance.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/virtual_camera.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/player_view_controller.h"

namespace {
constexpr float kProbeHeight = 200.0f;  // the course probes start this far above the player
constexpr float kStandMargin = 0.5f;    // a player this close over a top stands on it
constexpr float kChestHeight = 1.0f;    // the point of the player the camera must see
constexpr float kSightStep = 1.5f;      // steps of the search for a clear line of sight
constexpr int kSightSteps = 40;
constexpr float kMinBack = 1.0f;  // never straight over the player: the view would turn over
}  // namespace

CameraClearance::Offsets CameraClearance::ForDepth(float depth, engine::Vec3 follow,
                                                   engine::Vec3 lookAt, float sightMargin) {
  Offsets out{follow, lookAt};
  if (!(depth > 0.0f)) return out;
  // The camera holds its height over the top; the line from it down to the player crosses
  // the top's height back * depth / (height + depth) behind the player.
  const float height = follow.y;
  const float back = -follow.z;
  if (back <= 0.0f || height <= 0.0f) return out;
  const float reach = std::max(sightMargin, 0.0f) * (height + depth) / depth;
  const float nearer = std::min(back, reach);
  const float k = nearer / back;
  out.follow = engine::Vec3(follow.x, follow.y + depth, follow.z * k);
  out.lookAt = engine::Vec3(lookAt.x, lookAt.y, lookAt.z * k);
  return out;
}

void CameraClearance::Start() {
  camera_ = gameObject().GetComponent<engine::VirtualCamera>();
  if (camera_) {
    followOffset_ = camera_->followOffset;
    lookAtOffset_ = camera_->lookAtOffset;
  }
  groundMask_ = engine::Layers::GetMask({"Ground"});
}

float CameraClearance::DepthBelowCourse(engine::Vec3 player, float behind) const {
  const auto topAt = [&](float z, float& top) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine::Vec3(0.0f, player.y + kProbeHeight, z),
                                  -engine::axis::kUp, 2.0f * kProbeHeight, groundMask_, hit)) {
      return false;
    }
    top = hit.point.y;
    return true;
  };
  float top = 0.0f;
  if (topAt(player.z, top) && player.y >= top - kStandMargin) return 0.0f;
  bool found = topAt(player.z, top);
  for (const float back : {0.5f * behind, behind}) {
    float t = 0.0f;
    if (topAt(player.z - back, t)) {
      top = found ? std::max(top, t) : t;
      found = true;
    }
  }
  return found ? std::max(0.0f, top - player.y) : 0.0f;
}

bool CameraClearance::SeesFrom(engine::Vec3 eye, engine::Vec3 point) const {
  const engine::Vec3 span = point - eye;
  const float length = glm::length(span);
  if (!(length > 1e-4f)) return true;
  engine::RaycastHit hit;
  return !engine::Physics::Raycast(eye, span / length, length, groundMask_, hit);
}

void CameraClearance::LateUpdate() {
  if (!camera_) return;
  Main* main = Main::Instance();
  const SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  engine::GameObject* target = camera_->follow.get();
  float depth = 0.0f;
  engine::Vec3 player(0.0f);
  if (session && session->player && target) {
    player = session->player->transform().position();
    depth = DepthBelowCourse(player, -followOffset_.z);
  }
  Offsets o = ForDepth(depth, followOffset_, lookAtOffset_, sightMargin);
  if (depth > 0.0f && followOffset_.z < 0.0f) {
    // The platforms may still hide the player (one ahead that it drifted under, or the
    // edge it fell from): step the camera back and forth along the course, at the same
    // height, to the nearest place that sees it.
    const engine::Vec3 base = target->transform().position();
    const engine::Vec3 chest = player + engine::Vec3(0.0f, kChestHeight, 0.0f);
    const float back = -o.follow.z;
    for (int k = 0; k <= kSightSteps; ++k) {
      const float step = kSightStep * static_cast<float>((k + 1) / 2);
      const float tried = k % 2 ? back + step : back - step;
      if (tried < kMinBack) continue;
      const engine::Vec3 follow(o.follow.x, o.follow.y, -tried);
      if (SeesFrom(base + follow, chest)) {
        o.follow = follow;
        o.lookAt.z = lookAtOffset_.z * std::min(1.0f, tried / -followOffset_.z);
        break;
      }
    }
  }
  camera_->followOffset = o.follow;
  camera_->lookAtOffset = o.lookAt;
}
