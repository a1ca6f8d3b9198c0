#include "game/views/characters/crowd_count_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/screen_rect.h"

namespace {
constexpr float kReferenceHeight = 1920.0f;
constexpr float kShadowBehind = 0.05f;  // the outline is drawn this much farther away
constexpr float kInFront = 0.5f;        // how far in front of a platform a hidden label comes
}  // namespace

void CrowdCountLabel::Start() {
  character_ = gameObject().GetComponentInParent<CharacterViewController>(true);
  if (label) labelColor_ = label->color;
  if (shadow) shadowColor_ = shadow->color;
  groundMask_ = engine::Layers::GetMask({"Ground"});
}

void CrowdCountLabel::Place(const engine::Camera& camera) {
  if (!character_) return;
  const engine::Vec3 leader = character_->transform().position();
  engine::Vec3 centre = leader;
  float spread = 0.0f;
  if (!character_->clones.empty()) {
    // From the clones as they stand now: the crowd step's mean is off on a frame with deaths.
    // One walk over the clones; the spread is then taken from the packed copy.
    engine::Vec3 sum(0.0f);
    spots_.clear();
    for (const CloneViewController* clone : character_->clones) {
      const engine::Vec3 p = clone->transform().position();
      sum += p;
      spots_.emplace_back(p.x, p.z);
    }
    const engine::Vec3 mean = sum / static_cast<float>(character_->clones.size());
    centre = engine::Vec3(mean.x, leader.y, mean.z);
    float farthest = 0.0f;
    for (const engine::Vec2 spot : spots_) {
      const float dx = spot.x - centre.x;
      const float dz = spot.y - centre.z;
      farthest = std::max(farthest, dx * dx + dz * dz);
    }
    spread = std::min(std::sqrt(farthest), maxSpread);
  }
  // The crowd's far edge shows spread * |up across the ground| above its middle.
  const engine::Transform& eye = camera.transform();
  const engine::Vec3 up = eye.up();
  const float across = std::sqrt(up.x * up.x + up.z * up.z);
  engine::Vec3 at =
      centre + engine::Vec3(0.0f, headHeight, 0.0f) + up * (spread * across + clearance);
  // Where that spot lies beyond a platform as the camera sees it (under the next one, for a
  // crowd in a gap), the label comes toward the camera in front of it, shrunk to keep its size
  // on the screen.
  float scale = 1.0f;
  const engine::Vec3 eyeAt = eye.position();
  const engine::Vec3 toLabel = at - eyeAt;
  const float distance = glm::length(toLabel);
  engine::RaycastHit hit;
  if (distance > kInFront &&
      engine::Physics::Raycast(eyeAt, toLabel / distance, distance, groundMask_, hit)) {
    const float nearer = std::max(hit.distance - kInFront, kInFront);
    scale = nearer / distance;
    at = eyeAt + toLabel * scale;
  }
  transform().setPosition(at);
  transform().setLocalScale(engine::Vec3(scale));
  if (label) label->transform().setPosition(at);
  if (shadow && label) {
    if (shadow->text != label->text) shadow->SetText(label->text);
    shadow->transform().setPosition(
        at + (eye.right() * shadowOffset.x + up * shadowOffset.y + eye.forward() * kShadowBehind) *
                 scale);
  }
}

void CrowdCountLabel::Fade(const engine::Camera& camera,
                           const std::vector<engine::WorldText*>& ringLabels, float dt) {
  if (!label) return;
  const ScreenRect own = ProjectedRect(*label, camera);
  const float px = margin * static_cast<float>(camera.pixelHeight()) / kReferenceHeight;
  faded_ = false;
  for (engine::WorldText* ring : ringLabels) {
    if (ring && own.Overlaps(ProjectedRect(*ring, camera), px)) {
      faded_ = true;
      break;
    }
  }
  const float target = faded_ ? fadedAlpha : 1.0f;
  alpha_ =
      fadeSeconds > 0.0f
          ? alpha_ + (target - alpha_) * (1.0f - std::exp(-std::max(dt, 0.0f) * 4.6f / fadeSeconds))
          : target;
  ApplyAlpha();
}

void CrowdCountLabel::ApplyAlpha() {
  // A colour change rebuilds the glyphs: only when the change shows.
  if (std::abs(alpha_ - shownAlpha_) < 0.004f) return;
  shownAlpha_ = alpha_;
  if (label) label->color = engine::Vec4(engine::Vec3(labelColor_), labelColor_.a * alpha_);
  if (shadow) shadow->color = engine::Vec4(engine::Vec3(shadowColor_), shadowColor_.a * alpha_);
}

void CrowdCountLabel::Hide() {
  alpha_ = 0.0f;
  ApplyAlpha();
}

void CrowdCountLabel::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  Main* main = Main::Instance();
  const SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  // The main menu's title card stands over the idle crowd: no count peeking out behind it.
  // It fades in once play starts.
  if (session && session->state() == SessionState::START) {
    Hide();
    return;
  }
  Place(*camera);
  rings_.clear();
  if (session) {
    for (const MultiplierViewController* ring : session->multipliers) {
      if (ring && ring->text) rings_.push_back(ring->text);
    }
  }
  Fade(*camera, rings_, engine::Time::deltaTime());
}
