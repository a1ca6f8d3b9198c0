#pragma once
#include <cstdint>

namespace engine {

// Frame clock. Scaled values follow timeScale (0 stops game time); unscaled ones do not.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();          // game time since start, seconds
  static float unscaledTime();  // real frame time since start, seconds
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  static std::int64_t frameCount();
  static bool inFixedStep();

  static void setTimeScale(float scale);
  static void setFixedDeltaTime(float step);

  // Driven by the engine loop.
  static void BeginFrame(float unscaledDelta);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void Reset();
};

}  // namespace engine
