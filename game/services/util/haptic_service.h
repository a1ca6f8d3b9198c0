#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/services/core/i_service.h"

// Device-vibration kinds callers ask for.
enum class HapticKind : std::int32_t {
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};
std::string ToString(HapticKind kind);

struct HapticRequest {
  HapticKind kind;
  std::int64_t frame;  // engine frame of the request
  bool withThreshold;  // asked through HapticWithTimeThreshold
  friend bool operator==(const HapticRequest&, const HapticRequest&) = default;
};

// Haptic requests. The desktop has no vibration, so requests only leave a record: counts per
// kind for the run and a queue of recent requests that the trace drains each frame.
class HapticService : public IService {
 public:
  // The queue keeps the newest requests when nobody drains it.
  static constexpr std::size_t kMaxPending = 256;

  // Needs Mono (registered earlier): the timer runs down on its update pass.
  void OnInit() override;
  void OnDestroy() override {}

  void DoHaptic(HapticKind type);
  void HapticWithTimeThreshold(HapticKind type);

  const std::deque<HapticRequest>& pending() const { return pending_; }
  std::vector<HapticRequest> TakePending();
  std::size_t count(HapticKind kind) const;
  std::size_t totalCount() const { return total_; }

  float hapticTimer = 0.0f;

 private:
  void Tick();
  void Record(HapticKind type, bool withThreshold);

  std::deque<HapticRequest> pending_;
  std::map<HapticKind, std::size_t> counts_;
  std::size_t total_ = 0;
};
