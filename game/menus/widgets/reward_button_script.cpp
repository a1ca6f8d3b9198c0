/*
 * Passes the caption on, and does nothing without a text.
 */
#include "game/menus/widgets/reward_button_script.h"

#include "engine/ui/text.h"

void RewardButtonScript::setText(const std::string& value) {
  if (rewardText) rewardText->SetText(value);
}
