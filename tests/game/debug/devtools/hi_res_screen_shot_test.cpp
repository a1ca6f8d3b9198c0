/*
 * Checks the naming of screenshots and the handling of a shot request when no usable size is
 * given. The object is used on its own, without a scene. A request sets a flag, and taking the
 * shot clears it even if nothing is captured.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "game/debug/devtools/hi_res_screen_shot.h"

namespace {

TEST(HiResScreenShotTest, NamesCarrySizeAndLocalTimeUnderTheDataFolder) {
  const std::string old = engine::Application::persistentDataPath();
  engine::Application::setPersistentDataPath("/tmp/rs_data");
  const std::string name = HiResScreenShot::ScreenShotName(1280, 720);
  // Restored before the first check, so a failed assertion cannot leave the changed path to other
  // tests.
  engine::Application::setPersistentDataPath(old);
  const std::string prefix = "/tmp/rs_data/ScreenshotCapture/screen_1280x720_";
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
  const std::string stamp = name.substr(prefix.size());
  const std::string shape = "dddd-dd-dd_dd-dd-dd.png";  // d: a digit
  // Equal lengths are required first, because the loop indexes both strings.
  ASSERT_EQ(stamp.size(), shape.size()) << name;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd') {
      EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << name;
    } else {
      EXPECT_EQ(stamp[i], shape[i]) << name;
    }
  }
}

TEST(HiResScreenShotTest, AnEmptySizeListOnlyClearsTheRequest) {
  HiResScreenShot shot;
  engine::LogCapture log;
  shot.TakeHiResShot();
  EXPECT_TRUE(shot.takeHiResShot);
  EXPECT_TRUE(shot.TakeShot().empty());
  EXPECT_FALSE(shot.takeHiResShot);
  EXPECT_TRUE(log.lines().empty());
}

TEST(HiResScreenShotTest, BadSizesAreSkippedWithALine) {
  HiResScreenShot shot;
  // The first pair is 0 by 720 and has no width; the second width has no height to go with it. No
  // size is left to capture.
  shot.resWidth = {0, 1280};
  shot.resHeight = {720};
  engine::LogCapture log;
  shot.TakeHiResShot();
  EXPECT_TRUE(shot.TakeShot().empty());
  EXPECT_FALSE(shot.takeHiResShot);
  EXPECT_TRUE(log.Contains("size 0x720 skipped"));
  EXPECT_TRUE(log.Contains("resWidth has more entries than resHeight"));
}

}  // namespace
