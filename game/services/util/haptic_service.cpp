#include "game/services/util/haptic_service.h"

#include "engine/core/time.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"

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
  return "HapticKind(" + std::to_string(static_cast<std::int32_t>(kind)) + ")";
}

void HapticService::OnInit() {
  ServiceLocator::GetService<Mono>().AddUpdateListener(engine::Action(this, &HapticService::Tick));
}

void HapticService::Tick() {
  hapticTimer -= engine::Time::deltaTime();
}

void HapticService::Record(HapticKind type, bool withThreshold) {
  if (pending_.size() >= kMaxPending) pending_.pop_front();
  pending_.push_back({type, engine::Time::frameCount(), withThreshold});
  ++counts_[type];
  ++total_;
  Dbg::Log(this, "haptic " + ToString(type));
}

void HapticService::DoHaptic(HapticKind type) {
  Record(type, false);
}

void HapticService::HapticWithTimeThreshold(HapticKind type) {
  Record(type, true);
}

std::vector<HapticRequest> HapticService::TakePending() {
  std::vector<HapticRequest> out(pending_.begin(), pending_.end());
  pending_.clear();
  return out;
}

std::size_t HapticService::count(HapticKind kind) const {
  const auto it = counts_.find(kind);
  return it == counts_.end() ? 0 : it->second;
}
