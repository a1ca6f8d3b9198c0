/*
 * Checks the hue rotation of a colour: known angles against known results, then a sweep of angles
 * and colours for range, then huge and non-finite angles. The function is called statically, so no
 * scene is needed.
 */
#include <cmath>

#include "behaviours_fixture.h"
#include "game/debug/behaviours/vl_color_modifier.h"

namespace behaviours_test {
namespace {

using engine::Vec4;

void ExpectColor(Vec4 a, Vec4 b) {
  EXPECT_NEAR(a.r, b.r, 2e-3f);
  EXPECT_NEAR(a.g, b.g, 2e-3f);
  EXPECT_NEAR(a.b, b.b, 2e-3f);
  EXPECT_NEAR(a.a, b.a, 1e-6f);
}

TEST(RotateHue, TurnsTheHueByWholeDegreesAndDropsAlpha) {
  const Vec4 red(1, 0, 0, 0.3f);
  // The angle loses its fraction and wraps at 360: 480.7 becomes 480, a full turn plus 120, so red
  // turns green. Likewise 60.9 acts as 60; kept whole it would lower red to 0.985, outside the
  // tolerance. An angle of -30 equals 330, which gives half blue.
  struct Case {
    float angle;
    Vec4 want;
  } cases[] = {
      {120.0f, {0, 1, 0, 1}},  {240.0f, {0, 0, 1, 1}}, {360.0f, {1, 0, 0, 1}},
      {-120.0f, {0, 0, 1, 1}}, {480.7f, {0, 1, 0, 1}}, {-30.0f, {1, 0, 0.5f, 1}},
      {-720.0f, {1, 0, 0, 1}}, {60.9f, {1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ExpectColor(VLColorModifier::RotateHue(red, c.angle), c.want);
  }
  // Saturation and value are kept.
  ExpectColor(VLColorModifier::RotateHue(Vec4(0.5f, 0.25f, 0.25f, 1), 120.0f),
              Vec4(0.25f, 0.5f, 0.25f, 1));
}

TEST(RotateHue, EveryAngleGivesAValidColour) {
  const Vec4 colours[] = {{0.2f, 0.7f, 0.4f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0.9f, 0.1f, 0.8f, 0}};
  for (const Vec4& c : colours) {
    for (float angle = -1000.0f; angle <= 1000.0f; angle += 7.3f) {
      const Vec4 out = VLColorModifier::RotateHue(c, angle);
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(std::isfinite(out[i]));
        ASSERT_GE(out[i], 0.0f);
        ASSERT_LE(out[i], 1.0f);
      }
    }
  }
  // At this size neighbouring floats are more than a full turn apart, so no exact hue can be
  // expected, only channels in range.
  for (float huge : {1e20f, -3e38f}) {
    const Vec4 out = VLColorModifier::RotateHue(Vec4(0, 1, 0, 1), huge);
    EXPECT_TRUE(out.r >= 0 && out.r <= 1 && out.g >= 0 && out.g <= 1 && out.b >= 0 && out.b <= 1);
  }
  // An angle that is not finite leaves the colour as it was.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    ExpectColor(VLColorModifier::RotateHue(Vec4(0, 1, 0, 1), bad), Vec4(0, 1, 0, 1));
  }
}

}  // namespace
}  // namespace behaviours_test
