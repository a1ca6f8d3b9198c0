#pragma once
#include <cstdint>
#include <string>

// Phase of a play session.
enum class SessionState : std::int32_t {
  START = 0,
  COUNTDOWN = 1,
  PLAY = 2,
  END_ANIMATION = 3,
  END = 4,
};

// What a character is doing; changed only through the character's view.
enum class CharacterState : std::int32_t {
  Idle = 0,
  Hooking = 1,
  Swinging = 2,
  Flying = 3,
  Running = 4,
  Jumping = 5,
  Dead = 6,
  Battle = 7,
  Finished = 8,
};

// Tells characters and level elements apart.
enum class GameElementType : std::int32_t {
  PLAYER = 0,
  ENEMY = 1,
  CLONE = 2,
  MULRING = 3,
  STARTLINE = 4,
  FINISHLINE = 5,
  OBSTACLE = 6,
  ENVIRONMENT = 7,
};

// Kept with their values for the alternate modes; the play session does not use them.
enum class PlayerState : std::int32_t { Idle = 0, Run = 1, Battle = 2, Lost = 3 };
enum class EnemyState : std::int32_t { Alive = 0, Ragdoll = 1, End = 2 };
enum class RagdollState : std::int32_t {
  Idle = 0,
  Run = 1,
  PrepareThrow = 2,
  End = 3,
  Ragdoll = 4,
  Dead = 5,
  FollowRun = 6,
  Throw = 7,
  CancelThrow = 8,
  Fever = 9,
  FastRun = 10,
  Fly = 11,
};

// Enumerator names ("PLAY", "Swinging"); "<Enum>(<number>)" for a value outside the set.
std::string ToString(SessionState state);
std::string ToString(CharacterState state);
std::string ToString(GameElementType type);
