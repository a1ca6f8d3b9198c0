#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The stored gem total, shown on its own text and popped on every gain.
class GemCountScript : public engine::Component {
 public:
  static constexpr const char* kGemsKey = "GemsCollected";

  void AddStarCount(std::int32_t gemCount);
  std::int32_t gemCount() const { return _gemCount; }

  void OnEnable() override;
  void OnDisable() override;

  bool _animate = false;

 private:
  engine::Routine ScaleRoutine(float t1, float t2);
  engine::RectTransform* _textRect = nullptr;
  std::int32_t _gemCount = 0;
  engine::Text* _gemCountText = nullptr;
};
