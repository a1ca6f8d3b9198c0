#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/haptics/controller_rumble.h"
#include "engine/haptics/vibration.h"

namespace {

TEST(Vibration, PatternsSumTheirStepsAndNothingPlaysWithoutADevice) {
  engine::VibrationPattern knock;
  knock.steps = {10, 30, 15, 0, 0, 0, 0, 0};
  knock.stepCount = 3;
  EXPECT_EQ(knock.onMilliseconds(), 25);
  EXPECT_EQ(knock.totalMilliseconds(), 55);
  knock.stepCount = 99;  // a count past the steps reads only the steps
  EXPECT_EQ(knock.totalMilliseconds(), 55);
  EXPECT_EQ(engine::VibrationPattern::Pulse(20, 3.0f).strength, 1.0f);
  EXPECT_TRUE(engine::VibrationPattern{}.empty());

  engine::Vibration::Install(nullptr);
  EXPECT_FALSE(engine::Vibration::Play(engine::VibrationPattern::Pulse(20, 0.5f)));
}

// Without hardware only the absence of a controller can be checked: no controller opens, a
// pulse does nothing and says nothing, and a stray removal is ignored.
TEST(Vibration, ControllerRumbleWithoutAControllerIsSilent) {
  engine::LogCapture log;
  {
    auto rumble = std::make_unique<engine::ControllerRumble>();
    engine::ControllerRumble* device = rumble.get();
    engine::Vibration::Install(std::move(rumble));
    const std::size_t linesAtStart = log.lines().size();
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;
    device->HandleEvent(removed);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 99;  // no such device index
    device->HandleEvent(added);
    EXPECT_EQ(device->controllerCount(), 0u);
    const std::size_t linesAfterEvents = log.lines().size();
    for (int i = 0; i < 100; ++i) {
      EXPECT_TRUE(engine::Vibration::Play(engine::VibrationPattern::Pulse(35, 1.0f)));
    }
    EXPECT_EQ(log.lines().size(), linesAfterEvents) << "no line per pulse";
    EXPECT_LE(linesAfterEvents - linesAtStart, 1u);
    engine::Vibration::Install(nullptr);
  }
  EXPECT_EQ(engine::Vibration::device(), nullptr);
}

}  // namespace
