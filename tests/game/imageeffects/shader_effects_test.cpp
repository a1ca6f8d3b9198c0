/*
 * Checks the posterize, black-and-white and pixelate effects on generated pictures, along with
 * their start-up frames and the validation of their settings. Apply sets the effect up anew on
 * each call, so its frame count tells exactly how far the effect has come; the fixture's runner
 * keeps the last effect alive for tests that look inside it. Bad values meet two different rules:
 * OnValidate raises them to the minimum, while the runner refuses them with an error.
 */
#include <set>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/imageeffects/pixelate.h"
#include "game/imageeffects/posterize.h"
#include "image_effects_fixture.h"

namespace ie {
namespace {

// Every channel value 0..255 appears along a ramp.
Picture Ramp() {
  Picture p(256, 4);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const auto v = static_cast<std::uint8_t>(x);
      // Red rises, green falls and blue runs in steps of three. As 3 and 256 share no factor, blue
      // also takes each value once: x = 86 gives 258 - 256 = 2.
      p.Set(x, y, v, static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>((x * 3) % 256));
    }
  }
  return p;
}

using ShaderEffectsTest = GlEffectsTest;

TEST_F(ShaderEffectsTest, PosterizeLeavesAtMostNLevelsPerChannel) {
  for (int bins : {1, 2, 4, 10}) {
    const Picture out = Apply("Posterize", Ramp(), {{"numberOfBins", bins}});
    for (int c = 0; c < 3; ++c) {
      // Collects the distinct values of one channel, so its size is the number of levels left.
      std::set<int> levels;
      for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        levels.insert(out.rgba[i + static_cast<std::size_t>(c)]);
      EXPECT_LE(static_cast<int>(levels.size()), bins) << bins << " bins, channel " << c;
      // With one bin the limit above already settles it, since the picture isn't empty and must
      // have at least one level.
      if (bins > 1) {
        EXPECT_EQ(static_cast<int>(levels.size()), bins) << "a full ramp fills every bin";
      }
    }
  }
}

TEST_F(ShaderEffectsTest, PosterizePassesItsFirstFrameAndFiltersFromTheSecond) {
  const Picture in = Ramp();
  // The two calls differ only in frame count, so the change in output comes from the second frame.
  EXPECT_EQ(Apply("Posterize", in, {{"numberOfBins", 2}}, 1).rgba, in.rgba);
  EXPECT_NE(Apply("Posterize", in, {{"numberOfBins", 2}}, 2).rgba, in.rgba);
}

TEST_F(ShaderEffectsTest, BlackAndWhiteIsGreyFromTheFirstFrameInBothModes) {
  const Picture in = Ramp();
  for (const char* mode : {"PerceivedBrightness", "AverageValue"}) {
    // A single frame is enough here, unlike for posterize, which passes its first frame through.
    const Picture out = Apply("BlackAndWhite", in, {{"conversionMode", mode}}, 1);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
      ASSERT_EQ(out.rgba[i], out.rgba[i + 1]) << mode << " pixel " << i / 4;
      ASSERT_EQ(out.rgba[i], out.rgba[i + 2]) << mode << " pixel " << i / 4;
    }
  }
  // Pure green: bright by perceived brightness (0.587), a third by the average.
  const Picture green(4, 4, 0, 255, 0);
  // The mode can be given by number as well as by name. Perceived brightness gives 0.587 * 255 =
  // 149.7, about 150, and the average gives 255 / 3 = 85.
  EXPECT_NEAR(Apply("BlackAndWhite", green, {{"conversionMode", 0}}).at(1, 1)[0], 150, 1);
  EXPECT_NEAR(Apply("BlackAndWhite", green, {{"conversionMode", 1}}).at(1, 1)[0], 85, 1);
}

TEST_F(ShaderEffectsTest, PixelatePassesTwoFramesThenShowsBlocks) {
  Picture in(64, 32);
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x)
      in.Set(x, y, static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 0);
  }
  EXPECT_EQ(Apply("Pixelate", in, {{"height", 4}}, 2).rgba, in.rgba);
  const Picture out = Apply("Pixelate", in, {{"height", 4}}, 3);
  // The cast holds because the last Apply on this runner set up Pixelate; another Apply would
  // replace the effect.
  auto* pixelate = static_cast<Pixelate*>(runner_.effect());
  ASSERT_TRUE(pixelate->screen);
  EXPECT_EQ(pixelate->screen->width(), 8) << "aspect 2 x 4 rows";
  EXPECT_EQ(pixelate->screen->height(), 4);
  // Blocks of 8 x 8 pixels, one colour each.
  for (int by = 0; by < 4; ++by) {
    for (int bx = 0; bx < 8; ++bx) {
      // Each block's lower left pixel is the reference. The 64 x 32 picture over an 8 x 4 screen
      // gives blocks of 8 pixels each way.
      const std::uint8_t* first = out.at(bx * 8, by * 8);
      for (int y = by * 8; y < by * 8 + 8; ++y) {
        for (int x = bx * 8; x < bx * 8 + 8; ++x) {
          ASSERT_EQ(out.at(x, y)[0], first[0]) << x << "," << y;
          ASSERT_EQ(out.at(x, y)[1], first[1]) << x << "," << y;
        }
      }
    }
  }
  // The picture's two ends must still differ, or a single flat colour would pass the block check.
  EXPECT_NE(out.at(0, 0)[0], out.at(63, 0)[0]);
}

TEST_F(ShaderEffectsTest, PixelateWithOneRowAndAspectOneAndAHalfIsOneBlock) {
  const Picture out = Apply("Pixelate", Picture(3, 2, 40, 80, 120), {{"height", 1}});
  auto* pixelate = static_cast<Pixelate*>(runner_.effect());
  ASSERT_TRUE(pixelate->screen);
  EXPECT_EQ(pixelate->screen->width(), 1) << "1.5 x 1 truncated";
  EXPECT_EQ(pixelate->screen->height(), 1);
  // Opposite corners agree because the whole picture is drawn from one texel.
  EXPECT_EQ(out.at(0, 0)[2], out.at(2, 1)[2]);
}

TEST_F(ShaderEffectsTest, PixelateValidationRebuildsTheScreenForANewHeight) {
  Apply("Pixelate", Picture(40, 20), {{"height", 4}});
  auto* pixelate = static_cast<Pixelate*>(runner_.effect());
  ASSERT_TRUE(pixelate->screen);
  // The 40 x 20 picture has aspect 2, so the screen was 8 x 4. A height of 0 is raised to 1, and
  // the new screen is 2 x 1.
  pixelate->height = 0;
  pixelate->OnValidate();
  EXPECT_EQ(pixelate->height, 1);
  EXPECT_EQ(pixelate->cachedHeight, 1);
  // No frame runs after OnValidate, so the new screen has to be ready as soon as it returns.
  EXPECT_TRUE(pixelate->screen->IsCreated());
  EXPECT_EQ(pixelate->screen->height(), 1);
  EXPECT_EQ(pixelate->screen->width(), 2);
  // Point filtering must survive the rebuild, or the blocks would blend into each other when
  // scaled up.
  EXPECT_TRUE(pixelate->screen->descriptor().pointFilter);
}

TEST(PosterizeValidation, BinsBelowOneBecomeOne) {
  Posterize p;
  p.numberOfBins = 0;
  p.OnValidate();
  EXPECT_EQ(p.numberOfBins, 1);
}

// Setup checks names and values before any drawing, so the null renderer is enough. Each case
// gives a fragment that the error text must contain, and a refused setup must leave no effect
// behind.
TEST_F(EffectsTest, TheRunnerRefusesUnknownEffectsFieldsAndValuesOutOfRange) {
  struct Case {
    const char* effect;
    nlohmann::json fields;
    const char* says;
  };
  const Case cases[] = {
      {"Sharpen", nlohmann::json::object(), "unknown image effect"},
      {"GaussianBlur", {{"height", 3}}, "no field \"height\""},
      {"GaussianBlur", {{"radius", 0}}, "radius must be at least 1"},
      {"BilateralBlur", {{"tonalWeight", -0.5}}, "tonalWeight must be at least 0"},
      {"Posterize", {{"numberOfBins", 0}}, "numberOfBins must be at least 1"},
      {"Pixelate", {{"height", "tall"}}, "height: expected an integer"},
      {"BlackAndWhite", {{"conversionMode", 2}}, "conversionMode: expected PerceivedBrightness"},
  };
  for (const Case& c : cases) {
    ImageEffectRunner runner;
    std::string error;
    EXPECT_FALSE(runner.Setup(c.effect, c.fields, 8, 8, error)) << c.effect;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(runner.effect(), nullptr);
  }
}

}  // namespace
}  // namespace ie
