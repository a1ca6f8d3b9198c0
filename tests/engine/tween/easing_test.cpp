/*
 * Checks the easing curves at their ends, at known points inside, against each other and by name.
 * kAll drives the checks that must hold for every listed curve; the others use tables of chosen
 * curves. End values are compared exactly, while inner values allow 2e-6 for float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/easing.h"

using engine::Ease;

namespace {
// This list is kept by hand, so a new curve gets the end-point and name checks only once it is
// added here.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
    Ease::InBack,      Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};
}  // namespace

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
  for (Ease e : kAll) {
    EXPECT_EQ(engine::Evaluate(e, 0.0f), 0.0f) << engine::EaseName(e);
    EXPECT_EQ(engine::Evaluate(e, 1.0f), 1.0f) << engine::EaseName(e);
    // Inputs outside 0 to 1 count as the nearest end: -0.5 gives 0 and 2 gives 1.
    EXPECT_EQ(engine::Evaluate(e, -0.5f), 0.0f) << engine::EaseName(e);
    EXPECT_EQ(engine::Evaluate(e, 2.0f), 1.0f) << engine::EaseName(e);
    // NaN fails every ordered comparison, so a plain range clamp can let it through; the rule here
    // is that it counts as the start.
    EXPECT_EQ(engine::Evaluate(e, std::nanf("")), 0.0f) << engine::EaseName(e);
  }
}

TEST(Easing, KnownValuesInside) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // An in-out curve is a half-size in curve followed by its mirror image: InOutQuad at 0.25 is 0.5
  // * 0.5 * 0.5 = 0.125, and at 0.75 it is 1 - 0.125 = 0.875. Elastic and back curves leave the 0
  // to 1 range on the way, such as -0.015625 for InElastic at 0.5, so results must not be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 1.0f - 0.5f * 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first bounce touches the end
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 2e-6f)
        << engine::EaseName(c.ease) << " at " << c.t;
  }
  // Every in-out curve passes through the middle.
  for (Ease e :
       {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
    // For InOutQuint, InOutCirc, InOutElastic and InOutBack this is the only check strictly
    // between 0 and 1.
    EXPECT_NEAR(engine::Evaluate(e, 0.5f), 0.5f, 2e-6f) << engine::EaseName(e);
  }
}

TEST(Easing, OutCurvesMirrorInCurves) {
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic},     {Ease::InQuint, Ease::OutQuint},
                           {Ease::InExpo, Ease::OutExpo},       {Ease::InCirc, Ease::OutCirc},
                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBack, Ease::OutBack},
                           {Ease::InBounce, Ease::OutBounce}};
  for (const auto& p : pairs) {
    for (float t : {0.1f, 0.35f, 0.8f}) {
      // An out curve is its in curve run backwards and flipped: OutQuad at 0.1 is 1 - InQuad(0.9)
      // = 1 - 0.81 = 0.19.
      EXPECT_NEAR(engine::Evaluate(p[1], t), 1.0f - engine::Evaluate(p[0], 1.0f - t), 2e-6f)
          << engine::EaseName(p[0]) << " at " << t;
    }
  }
}

TEST(Easing, NamesRoundTripAndParseCaseInsensitively) {
  for (Ease e : kAll) EXPECT_EQ(engine::ParseEase(engine::EaseName(e)), e);
  EXPECT_EQ(engine::ParseEase("outsine"), Ease::OutSine);
  // Unknown and empty names give no value rather than a fallback curve, so callers have to check
  // the result.
  EXPECT_FALSE(engine::ParseEase("Wobble").has_value());
  EXPECT_FALSE(engine::ParseEase("").has_value());
}
