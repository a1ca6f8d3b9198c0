/*
 * Runs the shared behaviour of a crowd's leader. Link connects the session's data and enters Idle,
 * Show starts a new kinematic record with an empty crowd, and Update keeps the count label in step
 * with the clone list. ChangeState edits the velocity in that record and passes animation triggers
 * on to the clones, so both must be up to date before it is called.
 */
#include "game/views/characters/character_view_controller.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/world_text.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/clone_view_controller.h"

namespace {

constexpr float kSwingClipAdvance = 0.367f;  // seconds of the clip per half swing
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBattleSlowdown = 0.25f;

void DoHaptic(HapticKind kind) { ServiceLocator::GetService<HapticService>().DoHaptic(kind); }

}  // namespace

void CharacterViewController::Link() {
  GameElementViewController::Link();
  // Tests and tools link views without a Main; they set gameData themselves.
  if (Main* main = Main::Instance()) gameData = &main->GetGameData();
  ChangeState(CharacterState::Idle);
}

void CharacterViewController::Show() {
  GameElementViewController::Show();
  const engine::Transform& t = transform();
  // Starts at the object's present place and facing; the two zero vectors make no use of the
  // previous record.
  _agent = Agent(t.position(), engine::Vec3(0.0f), engine::Vec3(0.0f), t.forward());
  currentCount = 0;
  clones.clear();
  deadClones.clear();
  herdRadius = 1.0f;
}

void CharacterViewController::Update() {
  const auto count = static_cast<std::int32_t>(clones.size());
  // The text is set only when the number of clones differs from the one last shown.
  if (count == currentCount) return;
  currentCount = count;
  if (cloneCountText) cloneCountText->SetText(std::to_string(count));
}

float CharacterViewController::SwingAnimationSpeed(float hookR, float gravity) {
  const float halfPeriod = kPi * std::sqrt(hookR / gravity);
  // A zero hookR gives a half period of 0, zero gravity gives infinity, and a negative ratio gives
  // NaN; all of them end here. With hookR equal to gravity the half period is pi, so the speed is
  // about 0.117.
  if (!std::isfinite(halfPeriod) || halfPeriod <= 0.0f) return 1.0f;
  return kSwingClipAdvance / halfPeriod;
}

void CharacterViewController::ChangeState(CharacterState newState) {
  characterState = newState;
  engine::Vec3& velocity = _agent.velocity;
  switch (newState) {
    // These two only record the state; velocity and clone animations carry on as they were.
    case CharacterState::Idle:
    case CharacterState::Hooking:
      break;
    case CharacterState::Swinging:
      DoHaptic(HapticKind::RigidImpact);
      // Reads hookR from the record, so the rope length must be stored before the change to
      // Swinging.
      ChangeCloneAnimations("Swing", SwingAnimationSpeed(_agent.hookR, config().gravity));
      // A swing never starts downward: the rope takes the fall.
      if (velocity.y <= 0.0f) velocity.y = 0.0f;
      break;
    case CharacterState::Flying:
      ChangeCloneAnimations("Fly", 1.0f);
      break;
    case CharacterState::Running:
      ChangeCloneAnimations("Run", 1.0f);
      // Only z is kept, so the run goes on along the course at the speed it had.
      velocity.x = 0.0f;
      velocity.y = 0.0f;
      break;
    case CharacterState::Jumping:
      // Added to the present velocity, not put in its place: a jumpVel of 10 adds 10 upward and 1
      // along z.
      velocity += config().jumpVel * engine::Vec3(0.0f, 1.0f, 0.1f);
      ChangeCloneAnimations("Jump", 1.0f);
      DoHaptic(HapticKind::SoftImpact);
      break;
    case CharacterState::Dead:
      velocity = engine::Vec3(0.0f);
      DoHaptic(HapticKind::HeavyImpact);
      break;
    case CharacterState::Battle:
      ChangeAnimationsInSingleFrame("Run");
      // Every entry into Battle cuts the velocity to a quarter, so 8 becomes 2 and a second entry
      // would make it 0.5.
      velocity *= kBattleSlowdown;
      break;
    case CharacterState::Finished:
      ChangeCloneAnimations("Dance", 1.0f);
      break;
  }
}

void CharacterViewController::ChangeCloneAnimations(std::string_view trigger, float animSpeed) {
  for (CloneViewController* clone : clones) {
    if (!clone || !clone->animator) continue;
    clone->animator->SetTrigger(trigger);
    clone->animator->speed = animSpeed;
  }
}

void CharacterViewController::ChangeAnimationsInSingleFrame(std::string_view trigger) {
  for (CloneViewController* clone : clones) {
    if (clone && clone->animator) clone->animator->SetTrigger(trigger);
  }
}

const ConfigData& CharacterViewController::config() const {
  // Static because the function returns a reference, which must outlive the call.
  static const ConfigData defaults;
  if (gameData && gameData->configData()) return *gameData->configData();
  return defaults;
}
