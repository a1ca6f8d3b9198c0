/*
 * Records each haptic request and, while haptics are on, merges requests into at most one waiting
 * pulse. Both request methods call Record and then, if allowed, Offer, which keeps the stronger
 * pattern in queued_. Tick, run on Mono's update pass, counts the timers down and sends the
 * waiting pulse once pulseCooldown_ has run out. TakePending drains the records independently of
 * the pulses.
 */
#include "game/services/util/haptic_service.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/storage/device_store.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"

namespace {

constexpr auto kFirstKind = static_cast<std::int32_t>(HapticKind::MediumImpact);

// The slot of a kind in the counts, or -1 for a value that names no kind.
int CountSlot(HapticKind kind) {
  // MediumImpact is 5, so SoftImpact (8) gets slot 3, while a value of 9 would give 4 and so -1.
  const std::int32_t slot = static_cast<std::int32_t>(kind) - kFirstKind;
  return slot >= 0 && slot < 4 ? slot : -1;
}

// Strength first; at equal strength the longer pulse.
bool Stronger(const engine::VibrationPattern& a, const engine::VibrationPattern& b) {
  if (a.strength != b.strength) return a.strength > b.strength;
  return a.onMilliseconds() > b.onMilliseconds();
}

}  // namespace

std::string ToString(HapticKind kind) {
  switch (kind) {
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
    case HapticKind::RigidImpact:
      return "RigidImpact";
    case HapticKind::SoftImpact:
      return "SoftImpact";
  }
  // Reached by values outside the enum's names: 12 becomes "HapticKind(12)".
  return "HapticKind(" + std::to_string(static_cast<std::int32_t>(kind)) + ")";
}

engine::VibrationPattern HapticService::PatternFor(HapticKind kind) {
  using engine::VibrationPattern;
  switch (kind) {
    case HapticKind::SoftImpact:
      return VibrationPattern::Pulse(10, 0.3f);
    case HapticKind::MediumImpact:
      return VibrationPattern::Pulse(20, 0.6f);
    case HapticKind::HeavyImpact:
      return VibrationPattern::Pulse(35, 1.0f);
    case HapticKind::RigidImpact:
      // Short and hard: a knock rather than a rumble.
      return VibrationPattern::Pulse(15, 0.9f);
  }
  return {};
}

bool HapticService::StoredEnabled() {
  return engine::DeviceStore::GetInt(kEnabledKey, 1) != 0;
}

void HapticService::ToggleStoredEnabled() {
  const bool on = !StoredEnabled();
  if (ServiceLocator::HasService<HapticService>()) {
    ServiceLocator::GetService<HapticService>().SetEnabled(on);
  } else {
    engine::DeviceStore::SetInt(kEnabledKey, on ? 1 : 0);
  }
}

void HapticService::OnInit() {
  ServiceLocator::GetService<Mono>().AddUpdateListener(engine::Action(this, &HapticService::Tick));
  if (!engine::Vibration::device()) return;
  using Type = engine::DeviceStore::ValueType;
  const Type stored = engine::DeviceStore::TypeOf(kEnabledKey);
  const int value = engine::DeviceStore::GetInt(kEnabledKey, 1);
  // GetInt's default hides a missing key, so the type is checked as well. A missing key is left
  // unwritten; a stored 2 or a value of another type is logged and replaced by 1 before
  // StoredEnabled reads it.
  if (stored != Type::None && (stored != Type::Int || (value != 0 && value != 1))) {
    Dbg::LogError(this, std::string("\"") + kEnabledKey + "\" holds no 0 or 1; haptics are on");
    engine::DeviceStore::SetInt(kEnabledKey, 1);
  }
  enabled_ = StoredEnabled();
}

void HapticService::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled_) hasQueued_ = false;
  engine::DeviceStore::SetInt(kEnabledKey, enabled ? 1 : 0);
}

void HapticService::Tick() {
  // The threshold timer follows game time and the pulse gap unscaled time, so slowed play
  // stretches the first but not the second.
  hapticTimer -= engine::Time::deltaTime();
  pulseCooldown_ -= engine::Time::unscaledDeltaTime();
  if (!hasQueued_ || pulseCooldown_ > 0.0f) return;
  // Cleared before Play, so a pulse for which Play returns false is dropped, not retried, and
  // starts no cooldown.
  hasQueued_ = false;
  if (!engine::Vibration::Play(queued_)) return;
  ++pulses_;
  pulseCooldown_ = kMinPulseInterval;
}

void HapticService::Record(HapticKind type, bool withThreshold) {
  pending_.push_back({type, engine::Time::frameCount(), withThreshold});
  const int slot = CountSlot(type);
  if (slot >= 0) {
    ++counts_[static_cast<std::size_t>(slot)];
  } else {
    ++otherCounts_[type];
  }
  ++total_;
  if (Dbg::isLoggable) Dbg::Log(this, "haptic " + ToString(type));
}

void HapticService::Offer(HapticKind type) {
  const engine::VibrationPattern pattern = PatternFor(type);
  // Soft (0.3), Heavy (1.0), then Medium (0.6) in one burst leaves Heavy queued; an equal pattern
  // does not replace the queued one.
  if (!hasQueued_ || Stronger(pattern, queued_)) queued_ = pattern;
  hasQueued_ = true;
}

void HapticService::DoHaptic(HapticKind type) {
  Record(type, false);
  if (enabled_) Offer(type);
}

void HapticService::HapticWithTimeThreshold(HapticKind type) {
  Record(type, true);
  // Requests turned away here are already recorded and leave the timer as it is, so a steady
  // stream of them cannot keep pushing the next pulse back.
  if (!enabled_ || hapticTimer > 0.0f) return;
  hapticTimer = kTimeThreshold;
  Offer(type);
}

std::span<const HapticRequest> HapticService::TakePending() {
  // taken_ has the queue's full capacity, so the copy fits; it must come before clear, which
  // empties the range being read.
  const auto end = std::copy(pending_.begin(), pending_.end(), taken_.begin());
  pending_.clear();
  return {taken_.begin(), end};
}

std::size_t HapticService::count(HapticKind kind) const {
  const int slot = CountSlot(kind);
  if (slot >= 0) return counts_[static_cast<std::size_t>(slot)];
  const auto it = otherCounts_.find(kind);
  return it == otherCounts_.end() ? 0 : it->second;
}
