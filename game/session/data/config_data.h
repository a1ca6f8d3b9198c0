#pragma once
#include <cstdint>

#include "engine/math/math.h"

// Every tuning value of the game with its default; there is no configuration file. Angles are
// degrees, distances world units, times seconds. Fields noted "unused" are read by nothing in
// the game but stay so tools and stored options keep their meaning.
struct ConfigData {
  std::int32_t maxLevelCount = 4;
  std::int32_t tutorialLevelCount = 0;
  engine::Vec3 playerScale{1.0f, 1.0f, 1.0f};
  float defaultAccel = 12.0f;
  float maxAngleThreshold = 180.0f;
  float sensitivity = 1.2f;
  float godModeDuration = 1.5f;  // unused
  float feverModeDuration = 5.0f;
  float requiredAmountForFever = 1.0f;
  float feverAmountPerFrame = 0.1f;
  float powerModeDuration = 6.0f;
  float slowerTimeScale = 0.25f;  // unused
  float playerSpeedDecreaseOnHit = 3.0f;
  float enemySpeedDecreaseOnHit = 4.5f;
  float sliceResetThreshold = 20.0f;  // unused
  float collisionDistance = 0.25f;    // unused
  float battleDistance = 15.0f;
  bool changeEnvironment = true;            // unused
  std::int32_t fixedEnvironmentNumber = 1;  // unused
  std::int32_t winRank = 1;                 // unused
  float swingTheta = 1.5f;
  float slideWidth = 9.0f;  // pixels
  float roadWidth = 20.0f;
  float slideVelMax = 12.0f;            // unused
  float slideVelMin = 1.0f;             // unused
  float agentSlideLerp = 2.0f;          // unused
  float boostDurationIncrement = 0.1f;  // unused
  float maxBoostDuration = 3.0f;        // unused
  float endBoardLength = 80.0f;         // unused
  float maxEndSlideDuration = 4.0f;     // unused
  float boardLength = 15.0f;
  float boardWidth = 22.0f;
  float boardHeight = 3.0f;
  float handOffset = 0.75f;  // unused
  float groundTouchMargin = 0.1f;
  float airborneMargin = 5.0f;  // unused
  float mass = 1.0f;            // unused
  float gravity = 10.0f;
  float initialHookAngle = 20.0f;  // unused
  float hookAngle = 36.0f;
  float hookAngleLimt = -45.0f;
  float swingRopeHeight = 32.0f;
  float swingAcc = 24.0f;
  float hookGrowthSpeed = 200.0f;  // units per second
  float jumpVel = 15.0f;
  float maxSpeed = 24.0f;  // unused
  float minRunningSpeed = 12.0f;
  float decel = 8.0f;  // unused
  float fallMultiplier = 1.25f;
  float cohesionDrive = 4.0f;                    // unused
  float ropeLengthAdjustmentCoefficient = 1.5f;  // unused
  float cloneAdjustSpeed = 4.0f;                 // unused
  float swingPush = 10.0f;
  float dragCoefficient = 0.25f;
  std::int32_t numberOfRacers = 5;        // unused
  std::int32_t numberOfRacersPerRow = 3;  // unused
  float maxFallAvoidanceForce = 20.0f;    // unused
  float maxCollisionBackPush = 2.0f;      // unused
  bool allowCameraMovement = true;        // unused
};
