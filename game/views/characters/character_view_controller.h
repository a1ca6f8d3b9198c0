#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "game/session/data/agent.h"
#include "game/session/data/game_enums.h"
#include "game/views/game_element_view_controller.h"

namespace engine {
class Animator;
class GameObject;
class WorldText;
}  // namespace engine

class CloneViewController;
struct ConfigData;
class GameData;

// A leader of a crowd (the player or an enemy): its state, its kinematic record and its
// clones. Controllers change the state only through ChangeState, which turns every state
// into the clones' animation, a velocity adjustment and a haptic pulse.
class CharacterViewController : public GameElementViewController {
 public:
  CharacterState characterState = CharacterState::Idle;
  engine::Animator* animator = nullptr;       // editor-set; the leader's own body
  engine::WorldText* cloneCountText = nullptr;  // editor-set
  engine::GameObject* canvas = nullptr;        // editor-set holder of the label
  std::vector<CloneViewController*> clones;    // living clones, in the order they joined
  std::vector<CloneViewController*> deadClones;
  float speed = 0.0f;       // editor-set
  float herdRadius = 1.0f;  // crowd extent along the course, rewritten by the crowd step
  engine::Vec3 avgPosition{0.0f};
  GameData* gameData = nullptr;
  std::int32_t currentCount = 0;  // the count the label shows

  // The record is replaced by every Show; controllers edit it in place.
  Agent& agent() { return _agent; }
  const Agent& agent() const { return _agent; }

  void Link() override;
  void Show() override;
  void Update() override;

  void ChangeState(CharacterState newState);
  CharacterState GetCharacterState() const { return characterState; }

  // Fires `trigger` on every clone's animator and sets its playback speed.
  void ChangeCloneAnimations(std::string_view trigger, float animSpeed);
  // Fires `trigger` on every clone's animator and keeps its playback speed.
  void ChangeAnimationsInSingleFrame(std::string_view trigger);

  // Playback speed that advances the swing clip by 0.367 s per half swing of a pendulum of
  // length hookR: 0.367 / (pi * sqrt(hookR / gravity)). 1 when that half period is not a
  // positive number (no rope yet, or no gravity), so the animator never gets inf or NaN.
  static float SwingAnimationSpeed(float hookR, float gravity);

  const char* typeName() const override { return "CharacterViewController"; }

 protected:
  // The session's tuning values, or the defaults while no game record is linked.
  const ConfigData& config() const;

 private:
  Agent _agent;
};
