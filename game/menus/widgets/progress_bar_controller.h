#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A bar filled by the older frame's level progress, with a counter of the updates before
// the current one.
class ProgressBarController : public engine::Component {
 public:
  engine::Image* progressImage = nullptr;
  float progressAmount = 0.0f;
  engine::Text* count = nullptr;
  std::int32_t countVal = 0;

  void UpdateProgress(float progress);
  void Init();

  void OnEnable() override;
  void OnDisable() override;
};
