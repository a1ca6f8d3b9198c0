#pragma once
#include <cstdint>

#include "engine/math/math.h"
#include "game/session/i_controller.h"

class CharacterViewController;
class GameData;
class PlayerViewController;
class SessionData;
struct Agent;
struct ConfigData;

// Moves the player once per frame in PLAY by its state: along the rope's circle while
// swinging (with the automatic release), on the ground while running (edges, steps, the start
// of a fight with a nearby enemy), toward the enemy crowd in a battle (pushing the enemy
// back, ending the fight either way), and under gravity and drag in the air (landing). Tilts
// the player toward the rope, records the frame's displacement for the crowd and switches the
// speed streaks. Runs after the rope step and before the crowd step.
class SwingMovementController : public IController {
 public:
  explicit SwingMovementController(GameData& gameData);

  void Execute() override;
  void Destroy() override {}

  // SessionData::clonesAvgPosition = the mean world position of the player's clones; kept
  // when the player has none.
  void PopulateAvgPosAndVel();

  GameData* gameData;
  std::uint32_t groundLayerMask = 0;
  std::uint32_t playerLayerMask = 0;  // for the crowd; the step does not use it

 private:
  struct Frame {
    SessionData& session;
    const ConfigData& config;
    PlayerViewController& player;
    Agent& agent;
    engine::Vec3 position;  // the player's world position at the start of the step
    float dt;
  };

  // Each returns the up axis the player turns toward.
  engine::Vec3 StepSwinging(Frame& f);
  engine::Vec3 StepRunning(Frame& f);
  engine::Vec3 StepBattle(Frame& f);
  engine::Vec3 StepAirborne(Frame& f);
  // The nearest enemy (earlier ones win ties) when it is within battleDistance.
  CharacterViewController* FindBattleEnemy(const Frame& f) const;
  // Straight down from 2 above the agent, at most 100, on "Ground".
  bool GroundRay(const Agent& agent, engine::Vec3& hitPoint) const;
  // Platforms are solid from the side and from below: the step from `from` to the agent's
  // new position stops a body's radius short of a side or underside it would cross, and the
  // velocity into that face is dropped. A side whose top is within the ground ray's lift
  // above the feet is a step the ground ray climbs, and is let through.
  void StopAtPlatforms(Agent& agent, engine::Vec3 from) const;
};
