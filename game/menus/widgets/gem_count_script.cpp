/*
 * Keeps one gem total in step between memory, the label and the device store. Enabling reads the
 * stored total; each star event then adds to it, saves it at once and starts a short scale pop.
 */
#include "game/menus/widgets/gem_count_script.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/storage/device_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/legacy/vl_player_events.h"
#include "game/menus/widgets/saturating.h"

namespace {
using CountHandler = engine::Callback<void(std::int32_t)>;
// Seconds per scale step, used both as the wait and as the amount added to elapsed, so the pop
// follows counted steps and not measured time.
constexpr float kPopStep = 0.03f;
}  // namespace

void GemCountScript::OnEnable() {
  VLPlayerEvents::OnStarCollected.Add(CountHandler(this, &GemCountScript::AddStarCount));
  _textRect = gameObject().GetComponent<engine::RectTransform>();
  _gemCount = engine::DeviceStore::GetInt(kGemsKey, 0);
  _gemCountText = gameObject().GetComponent<engine::Text>();
  if (_gemCountText) _gemCountText->SetText(std::to_string(_gemCount));
}

void GemCountScript::OnDisable() {
  VLPlayerEvents::OnStarCollected.Remove(CountHandler(this, &GemCountScript::AddStarCount));
}

void GemCountScript::AddStarCount(std::int32_t gemCount) {
  _gemCount = SaturatingAdd(_gemCount, gemCount);
  if (_gemCountText) _gemCountText->SetText(std::to_string(_gemCount));
  engine::DeviceStore::SetInt(kGemsKey, _gemCount);
  StartRoutine(ScaleRoutine(0.1f, 0.1f));
}

engine::Routine GemCountScript::ScaleRoutine(float t1, float t2) {
  engine::Transform& t = _textRect ? _textRect->transform() : transform();
  engine::Vec3 from = t.localScale();
  engine::Vec3 to = from * 1.4f;
  const engine::Vec3 start = from;
  float elapsed = 0.0f;
  while (elapsed < t1) {
    elapsed += kPopStep;
    // The last step passes the end: with t1 = 0.1 the fourth step has elapsed = 0.12, so the
    // factor is 1.2 and the peak is 1.48 times the start.
    t.setLocalScale(from + (to - from) * (elapsed / t1));
    co_await engine::WaitForSeconds{kPopStep};
  }
  std::swap(from, to);
  elapsed = 0.0f;
  while (elapsed < t2) {
    elapsed += kPopStep;
    t.setLocalScale(from + (to - from) * (elapsed / t2));
    co_await engine::WaitForSeconds{kPopStep};
  }
  // The shrink overshoots in the same way, to about 0.92 of the start, so the exact scale is put
  // back.
  t.setLocalScale(start);
}
