/*
 * Turns a progress fraction into an eased one and translates between curves and their names.
 * Evaluate settles everything at or beyond the two ends itself and passes only fractions strictly
 * between 0 and 1 to Curve, whose formulas rely on that range. Many in-out curves are built by
 * InOut from the matching in-curve. Parsing and naming both search one table, so a new curve needs
 * a row there as well as a case in Curve.
 */
#include "engine/tween/easing.h"

#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// With this value InBack dips to about -0.1 near t = 0.42, an overshoot of a tenth of the
// distance.
constexpr float kBack = 1.70158f;
// InOut halves its curve, so the larger constant gives a dip of about 0.2 before halving and again
// about 0.1 after it.
constexpr float kBackInOut = kBack * 1.525f;
// Sets the wave length: with 10t in the sine, one full swing takes 0.3 of the duration. The in-out
// version uses 20t, and its swing takes 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas of the same steepness. `n` is `d` squared, so the first reaches 1 at t = 1/d; the
// others are shifted to their own centre and lifted so that they peak at 1 too. For t = 0.5 the
// second applies: t becomes about -0.0455, and 7.5625 * 0.00207 + 0.75 is about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out from an in-curve: the first half runs it forward, the second mirrored.
template <class F>
float InOut(F in, float t) {
  // With the square curve, t = 0.25 gives in(0.5) * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 =
  // 0.875. The halves meet at 0.5 because in(1) is 1.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// Expects 0 < t < 1. Outside it the circular curves would take the root of a negative number.
float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return Power(t, 2);
    case Ease::OutQuad:
      return 1.0f - Power(1.0f - t, 2);
    case Ease::InOutQuad:
      return InOut([](float x) { return Power(x, 2); }, t);
    case Ease::InCubic:
      return Power(t, 3);
    case Ease::OutCubic:
      return 1.0f - Power(1.0f - t, 3);
    case Ease::InOutCubic:
      return InOut([](float x) { return Power(x, 3); }, t);
    case Ease::InQuart:
      return Power(t, 4);
    case Ease::OutQuart:
      return 1.0f - Power(1.0f - t, 4);
    case Ease::InOutQuart:
      return InOut([](float x) { return Power(x, 4); }, t);
    case Ease::InQuint:
      return Power(t, 5);
    case Ease::OutQuint:
      return 1.0f - Power(1.0f - t, 5);
    case Ease::InOutQuint:
      return InOut([](float x) { return Power(x, 5); }, t);
    case Ease::InExpo:
      // At t = 0 this would be 2^-10, about 0.001, and not 0; the exact ends come from Evaluate.
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return InOut([](float x) { return std::exp2(10.0f * x - 10.0f); }, t);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return InOut([](float x) { return 1.0f - std::sqrt(1.0f - x * x); }, t);
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      // Written out because its wave length differs from InElastic's. At t = 0.5 the power is 1
      // and the sine is -1, so both branches give 0.5 and join there.
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                          std::sin((20.0f * t - 11.125f) * kElasticInOut)) *
                            0.5f
                      : std::exp2(-20.0f * t + 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f +
                            1.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return InOut([](float x) { return ((kBackInOut + 1.0f) * x - kBackInOut) * x * x; }, t);
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
  }
  // Reached only by a value that is none of the enumerators, which then runs linearly.
  return t;
}

struct Named {
  Ease ease;
  const char* name;
};
// A curve without a row here cannot be parsed, and EaseName would call it "Linear".
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Written as a negated comparison because every comparison with NaN is false, so NaN takes this
  // branch.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

// The whole name has to match: "quad" or a name with a space around it gives nullopt, and the
// caller chooses the fallback.
std::optional<Ease> ParseEase(std::string_view name) {
  for (const Named& n : kNames) {
    if (SameIgnoringCase(n.name, name)) return n.ease;
  }
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  for (const Named& n : kNames) {
    if (n.ease == ease) return n.name;
  }
  return "Linear";
}

}  // namespace engine
