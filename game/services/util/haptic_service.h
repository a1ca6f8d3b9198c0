#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "engine/haptics/vibration.h"
#include "game/services/core/i_service.h"
#include "game/services/util/haptic_request_queue.h"

// Device-vibration kinds callers ask for.
enum class HapticKind : std::int32_t {
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};
std::string ToString(HapticKind kind);

struct HapticRequest {
  HapticKind kind = HapticKind::MediumImpact;
  std::int64_t frame = 0;      // engine frame of the request
  bool withThreshold = false;  // asked through HapticWithTimeThreshold
  friend bool operator==(const HapticRequest&, const HapticRequest&) = default;
};

// Haptic requests. Every request leaves a record: counts per kind for the run and a queue of
// recent requests that the trace drains each frame. While haptics are on (the player's
// setting) requests also reach the device's vibration (engine::Vibration) in their kind's
// pattern. Requests come in bursts (a crowd losing eighty clones in one frame), so they are
// coalesced: the strongest request since the last pulse goes out on the next update pass,
// and pulses are at least kMinPulseInterval of real time apart. A request through
// HapticWithTimeThreshold reaches the device only once hapticTimer has run out, and sets it to
// kTimeThreshold again.
class HapticService : public IService {
 public:
  // The queue keeps the newest requests when nobody drains it.
  static constexpr std::size_t kMaxPending = 256;
  // Seconds of game time between two threshold requests that reach the device.
  static constexpr float kTimeThreshold = 0.1f;
  // Unscaled seconds between two device pulses; longer than the longest pattern.
  static constexpr float kMinPulseInterval = 0.08f;
  // The stored setting: 1 on (also when absent), 0 off.
  static constexpr const char* kEnabledKey = "hapticsEnabled";

  // How each kind feels: from the light tick of a new clone to the heavy thud of a landing.
  static engine::VibrationPattern PatternFor(HapticKind kind);
  // The stored setting as the settings panel shows it: on unless 0 is stored.
  static bool StoredEnabled();
  // What a settings panel's haptics button does: turns the stored setting over, through the
  // registered service when there is one (so that it takes effect at once).
  static void ToggleStoredEnabled();

  // Needs Mono (registered earlier): the timer runs down and pulses go out on its update
  // pass. The stored setting is read here, and only when a vibration device is installed (the
  // app installs one before start-up), so runs without one leave the store alone.
  void OnInit() override;
  void OnDestroy() override {}

  void DoHaptic(HapticKind type);
  void HapticWithTimeThreshold(HapticKind type);

  using PendingQueue = HapticRequestQueue<HapticRequest, kMaxPending>;
  const PendingQueue& pending() const { return pending_; }
  // The pending requests, oldest first, and an empty queue; the view stays valid until the
  // next call (the requests are copied into storage kept for that, so draining allocates
  // nothing).
  std::span<const HapticRequest> TakePending();
  std::size_t count(HapticKind kind) const;
  std::size_t totalCount() const { return total_; }

  bool enabled() const { return enabled_; }
  // Switches haptics on or off and stores the choice for the next runs. Switching off drops
  // a pulse not yet sent.
  void SetEnabled(bool enabled);
  // Pulses handed to the device so far.
  std::size_t pulseCount() const { return pulses_; }

  float hapticTimer = 0.0f;

 private:
  void Tick();
  void Record(HapticKind type, bool withThreshold);
  void Offer(HapticKind type);

  PendingQueue pending_;
  std::array<HapticRequest, kMaxPending> taken_{};
  // By kind, from MediumImpact (the lowest value) on; a value that names no kind is counted
  // apart.
  std::array<std::size_t, 4> counts_{};
  std::map<HapticKind, std::size_t> otherCounts_;
  std::size_t total_ = 0;

  bool enabled_ = true;
  bool hasQueued_ = false;
  engine::VibrationPattern queued_;
  float pulseCooldown_ = 0.0f;
  std::size_t pulses_ = 0;
};
