#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/storage/device_store.h"
#include "engine/tween/tween.h"
#include "game/services/core/dbg.h"
#include "game/services/core/service_locator.h"

namespace audio_service_test {

// An empty scene, a fresh store, no services, information lines on, and sound following the
// frame clock (no device), so clip ends happen on known frames.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    ServiceLocator::Reset();
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_audio_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(engine::DeviceStore::Open((dir_ / "store.db").string()));
    engine::AudioDevice::Start(/*clockOnly=*/true);
    engine::Random::Global().Seed(1234);
    Dbg::isLoggable = true;
  }
  void TearDown() override {
    engine::Tween::KillAll();
    engine::Runtime::Get().Reset();
    ServiceLocator::Reset();
    Dbg::isLoggable = false;
    engine::DeviceStore::Close();
    std::filesystem::remove_all(dir_);
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.f / 60.f);
  }
  // A quiet mono clip of the given length.
  static engine::AudioClipPtr Clip(float seconds, std::string name = "clip") {
    constexpr int kRate = 8000;
    return engine::AudioClip::FromSamples(
        std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f), 1,
        kRate);
  }
  // The exact line Dbg writes for a coloured information message.
  static std::string Colored(const std::string& caller, const std::string& message,
                             const std::string& color) {
    return "<color=#" + color + ">[" + caller + "] : " + message + "</color>";
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : log_.lines()) {
      if (l.text == line) return true;
    }
    return false;
  }

  std::filesystem::path dir_;
  engine::LogCapture log_;
};

}  // namespace audio_service_test
