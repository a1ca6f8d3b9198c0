#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

// The caption of a reward button.
class RewardButtonScript : public engine::Component {
 public:
  engine::Text* rewardText = nullptr;
  void setText(const std::string& value);
};
