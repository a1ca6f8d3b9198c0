/*
 * Copies each level progress value to the image's fill amount and counts the updates. Enabling
 * sends a 0 through the same path, so that reset is counted as well.
 */
#include "game/menus/widgets/progress_bar_controller.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/legacy/vl_player_events.h"

namespace {
using ProgressHandler = engine::Callback<void(float)>;
}

void ProgressBarController::OnEnable() {
  VLPlayerEvents::OnLevelProgress.Add(
      ProgressHandler(this, &ProgressBarController::UpdateProgress));
  UpdateProgress(0.0f);
}

void ProgressBarController::OnDisable() {
  VLPlayerEvents::OnLevelProgress.Remove(
      ProgressHandler(this, &ProgressBarController::UpdateProgress));
}

void ProgressBarController::UpdateProgress(float progress) {
  // Written before the increment: the first update shows 0, the second 1.
  if (count) count->SetText(std::to_string(countVal));
  progressAmount = progress;
  if (progressImage) progressImage->fillAmount = progress;
  ++countVal;
}

void ProgressBarController::Init() {
  UpdateProgress(0.0f);
}
