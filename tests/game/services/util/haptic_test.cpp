/*
 * Checks how haptic requests turn into pulses on a vibration device. A test asks the service for a
 * haptic and steps frames; the service merges, delays or drops requests, and what it plays reaches
 * a fake device that notes the pattern and the frame number. Each request is also counted, whether
 * or not it plays, so the tests compare two results: the pulses played and the record kept. The
 * on/off setting lives in a device store opened in a temporary directory, and it must be written
 * before the service starts to be read at start.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/haptics/vibration.h"
#include "engine/storage/device_store.h"
#include "game/services/core/mono.h"
#include "game/services/util/haptic_service.h"
#include "util_fixture.h"

namespace util_test {
namespace {

// The frame number lets the tests measure the gap between two pulses.
struct Pulse {
  engine::VibrationPattern pattern;
  std::int64_t frame;
};

// Stands in for the phone's motor or a controller: keeps what reached it.
class FakeVibration : public engine::VibrationDevice {
 public:
  explicit FakeVibration(std::vector<Pulse>* played) : played_(played) {}
  void Play(const engine::VibrationPattern& pattern) override {
    played_->push_back({pattern, engine::Time::frameCount()});
  }

 private:
  // Not owned: it points at the fixture's list, so the device must not play after the fixture is
  // gone.
  std::vector<Pulse>* played_;
};

// The service on a fake device and a store of its own.
class HapticTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    // Process id and test name together keep test processes running side by side from sharing a
    // store.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_haptics_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(engine::DeviceStore::Open((dir_ / "store.db").string()));
    engine::Vibration::Install(std::make_unique<FakeVibration>(&played_));
  }
  void TearDown() override {
    engine::Vibration::Install(nullptr);
    // The store is closed before its directory is deleted, so no open database file is removed.
    engine::DeviceStore::Close();
    std::filesystem::remove_all(dir_);
    UtilTest::TearDown();
  }
  // Kept out of SetUp so that a test can first write the setting or remove the device, which the
  // service then meets as it starts.
  HapticService& Start() {
    ServiceLocator::RegisterService(std::make_unique<Mono>());
    auto& haptics = ServiceLocator::RegisterService(std::make_unique<HapticService>());
    ServiceLocator::Initialize();
    return haptics;
  }
  // Frames until the device takes the next pulse.
  static void Rest() { Step(10); }

  std::filesystem::path dir_;
  std::vector<Pulse> played_;
};

TEST_F(HapticTest, EachKindHasItsPulseAndABurstBecomesOneStrongestPulse) {
  HapticService& haptics = Start();
  struct Case {
    HapticKind kind;
    int ms;
    float strength;
  };
  for (const Case& c :
       {Case{HapticKind::SoftImpact, 10, 0.3f}, Case{HapticKind::MediumImpact, 20, 0.6f},
        Case{HapticKind::HeavyImpact, 35, 1.0f}, Case{HapticKind::RigidImpact, 15, 0.9f}}) {
    played_.clear();
    haptics.DoHaptic(c.kind);
    Rest();
    ASSERT_EQ(played_.size(), 1u) << ToString(c.kind);
    EXPECT_EQ(played_[0].pattern, engine::VibrationPattern::Pulse(c.ms, c.strength))
        << ToString(c.kind);
  }

  // A crowd losing eighty clones, a ring's new clones and a landing in one frame: one pulse,
  // the landing's; every request is still on record.
  played_.clear();
  const std::size_t mediumBefore = haptics.count(HapticKind::MediumImpact);
  for (int i = 0; i < 80; ++i) haptics.DoHaptic(HapticKind::MediumImpact);
  for (int i = 0; i < 5; ++i) haptics.DoHaptic(HapticKind::SoftImpact);
  haptics.DoHaptic(HapticKind::HeavyImpact);
  // Rigid comes last but is weaker, 0.9 against 1.0, so the pulse must be chosen by strength and
  // not by order. The record does keep the order, so its last entry is the rigid one.
  haptics.DoHaptic(HapticKind::RigidImpact);
  Rest();
  ASSERT_EQ(played_.size(), 1u);
  EXPECT_EQ(played_[0].pattern, HapticService::PatternFor(HapticKind::HeavyImpact));
  EXPECT_EQ(haptics.count(HapticKind::MediumImpact), mediumBefore + 80);
  EXPECT_EQ(haptics.pending().back().kind, HapticKind::RigidImpact);
}

// The record is kept in place: past its capacity the oldest requests go, the rest in order.
TEST_F(HapticTest, TheRecordKeepsTheNewestRequestsInOrder) {
  HapticService& haptics = Start();
  const HapticKind kinds[] = {HapticKind::SoftImpact, HapticKind::MediumImpact,
                              HapticKind::HeavyImpact};
  const std::size_t total = HapticService::kMaxPending + 40;
  for (std::size_t i = 0; i < total; ++i) {
    // A frame passes before every seventh request, so the record spans many frames and the frame
    // order checked below means something.
    if (i % 7 == 0) Step();
    haptics.DoHaptic(kinds[i % 3]);
  }
  ASSERT_EQ(haptics.pending().size(), HapticService::kMaxPending);
  // The first 40 requests have been pushed out, so the oldest one kept is number 40, with kind
  // kinds[40 % 3], the medium one.
  std::size_t i = total - HapticService::kMaxPending;
  std::int64_t lastFrame = 0;
  for (const HapticRequest& r : haptics.pending()) {
    EXPECT_EQ(r.kind, kinds[i % 3]) << i;
    EXPECT_GE(r.frame, lastFrame);
    lastFrame = r.frame;
    ++i;
  }
  EXPECT_EQ(i, total);
  // Heavy is asked for whenever i % 3 is 2, which happens total / 3 times, rounded down. The count
  // includes requests already pushed out of the record.
  EXPECT_EQ(haptics.count(HapticKind::HeavyImpact), total / 3);
  EXPECT_EQ(haptics.count(static_cast<HapticKind>(42)), 0u);
  // A kind given only as a number is counted and recorded like the others. The record is full, so
  // this request pushes out one more.
  haptics.DoHaptic(static_cast<HapticKind>(42));
  EXPECT_EQ(haptics.count(static_cast<HapticKind>(42)), 1u);
  EXPECT_EQ(haptics.totalCount(), total + 1);
  const auto taken = haptics.TakePending();
  ASSERT_EQ(taken.size(), HapticService::kMaxPending);
  EXPECT_EQ(taken.back().kind, static_cast<HapticKind>(42));
  EXPECT_TRUE(haptics.pending().empty());
}

TEST_F(HapticTest, PulsesAreRateLimitedAndAStrongerRequestWaitsOutTheGap) {
  HapticService& haptics = Start();
  for (int i = 0; i < 60; ++i) {
    haptics.DoHaptic(HapticKind::SoftImpact);
    Step();
  }
  ASSERT_GE(played_.size(), 2u);
  for (std::size_t i = 1; i < played_.size(); ++i) {
    // The small tolerance absorbs float rounding when a frame count is turned into seconds.
    EXPECT_GE(static_cast<float>(played_[i].frame - played_[i - 1].frame) / 60.0f,
              HapticService::kMinPulseInterval - 1e-4f);
  }
  // Requests every frame for a second: as many pulses as the gap lets through (every fifth
  // frame at 60 per second), no fewer.
  EXPECT_EQ(played_.size(), 12u);

  // A heavy hit right after a tick is not dropped: it follows once the gap is over.
  Rest();
  played_.clear();
  haptics.DoHaptic(HapticKind::SoftImpact);
  Step();
  haptics.DoHaptic(HapticKind::HeavyImpact);
  Step();
  // Only the soft pulse has played so far; the heavy one is still held back by the gap.
  ASSERT_EQ(played_.size(), 1u);
  Rest();
  ASSERT_EQ(played_.size(), 2u);
  EXPECT_EQ(played_[1].pattern, HapticService::PatternFor(HapticKind::HeavyImpact));
  EXPECT_EQ(played_[1].frame - played_[0].frame, 5);
}

TEST_F(HapticTest, ThresholdRequestsPlayOnlyOnceTheTimerRanOutAndRearmIt) {
  HapticService& haptics = Start();
  haptics.hapticTimer = 0.5f;
  haptics.HapticWithTimeThreshold(HapticKind::MediumImpact);
  // A refused request must not re-arm the timer. No frame has run since it was set, so exact
  // equality holds.
  EXPECT_EQ(haptics.hapticTimer, 0.5f);
  // Ten frames take about 0.17 s of the 0.5 s, so the timer is still running when the check is
  // made.
  Rest();
  EXPECT_TRUE(played_.empty()) << "the timer had not run out";
  EXPECT_EQ(haptics.count(HapticKind::MediumImpact), 1u) << "but the request is on record";

  // Plain requests ignore the timer and leave it alone.
  haptics.hapticTimer = 1.0f;
  haptics.DoHaptic(HapticKind::SoftImpact);
  Step();
  EXPECT_EQ(played_.size(), 1u);
  EXPECT_NEAR(haptics.hapticTimer, 1.0f - 1.0f / 60.0f, 1e-5f);

  haptics.hapticTimer = 0.0f;
  Rest();
  played_.clear();
  for (int i = 0; i < 120; ++i) {
    haptics.HapticWithTimeThreshold(HapticKind::MediumImpact);
    Step();
  }
  // One every threshold of game time, not one every pulse gap.
  ASSERT_GE(played_.size(), 10u);
  // The pulse gap alone would let 120 / 5 = 24 pulses through, so staying at or below 20 shows
  // that the longer threshold is what limits them.
  EXPECT_LE(played_.size(), 20u);
  for (std::size_t i = 1; i < played_.size(); ++i) {
    EXPECT_GE(static_cast<float>(played_[i].frame - played_[i - 1].frame) / 60.0f,
              HapticService::kTimeThreshold - 1e-4f);
  }
  // The 120 requests of the loop plus the refused one at the start of the test.
  EXPECT_EQ(haptics.count(HapticKind::MediumImpact), 121u);
  EXPECT_TRUE(haptics.pending().back().withThreshold);
}

TEST_F(HapticTest, TheSettingIsStoredReadAtStartAndObeyed) {
  engine::DeviceStore::SetInt(HapticService::kEnabledKey, 0);
  HapticService& haptics = Start();
  EXPECT_FALSE(haptics.enabled());
  haptics.DoHaptic(HapticKind::HeavyImpact);
  // With the timer run out, only the disabled setting can hold the next request back.
  haptics.hapticTimer = 0.0f;
  haptics.HapticWithTimeThreshold(HapticKind::HeavyImpact);
  Rest();
  EXPECT_TRUE(played_.empty());
  EXPECT_EQ(haptics.count(HapticKind::HeavyImpact), 2u) << "off still keeps the record";
  EXPECT_LE(haptics.hapticTimer, 0.0f) << "nothing played, nothing re-armed";

  haptics.SetEnabled(true);
  // The default of -1 tells a missing key apart from a stored 0 or 1.
  EXPECT_EQ(engine::DeviceStore::GetInt(HapticService::kEnabledKey, -1), 1);
  haptics.DoHaptic(HapticKind::SoftImpact);
  Rest();
  EXPECT_EQ(played_.size(), 1u);

  // Switching off drops the pulse that was waiting for the next frame.
  haptics.DoHaptic(HapticKind::HeavyImpact);
  haptics.SetEnabled(false);
  Rest();
  EXPECT_EQ(played_.size(), 1u);
  EXPECT_EQ(engine::DeviceStore::GetInt(HapticService::kEnabledKey, -1), 0);
  EXPECT_FALSE(HapticService::StoredEnabled());
}

TEST_F(HapticTest, AbsentOrDamagedSettingMeansOnAndNoDeviceLeavesTheStoreAlone) {
  {
    HapticService& haptics = Start();
    EXPECT_TRUE(haptics.enabled()) << "a first start";
    EXPECT_FALSE(engine::DeviceStore::HasKey(HapticService::kEnabledKey));
  }
  // Two kinds of damage: text where a number belongs, and a number other than 0 or 1. In both
  // cases the service starts enabled, logs the problem and stores 1 in place of the bad value.
  for (const auto& damage : std::vector<void (*)()>{
           [] { engine::DeviceStore::SetString(HapticService::kEnabledKey, "abc"); },
           [] { engine::DeviceStore::SetInt(HapticService::kEnabledKey, 7); }}) {
    ResetAll();
    damage();
    Dbg::isLoggable = false;
    engine::LogCapture log;
    HapticService& haptics = Start();
    EXPECT_TRUE(haptics.enabled());
    EXPECT_TRUE(log.Contains("\"hapticsEnabled\" holds no 0 or 1"));
    EXPECT_EQ(engine::DeviceStore::GetInt(HapticService::kEnabledKey, -1), 1);
  }

  ResetAll();
  // The rounds above left a repaired 1 in the store; it has to go before the last check can show
  // that nothing writes the key.
  engine::DeviceStore::DeleteKey(HapticService::kEnabledKey);
  engine::Vibration::Install(nullptr);
  HapticService& haptics = Start();
  haptics.DoHaptic(HapticKind::HeavyImpact);
  Rest();
  EXPECT_EQ(haptics.pulseCount(), 0u);
  EXPECT_EQ(haptics.count(HapticKind::HeavyImpact), 1u);
  EXPECT_FALSE(engine::DeviceStore::HasKey(HapticService::kEnabledKey));
}

}  // namespace
}  // namespace util_test
