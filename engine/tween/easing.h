#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The classic easing curves. Every curve maps 0 to 0 and 1 to 1 exactly; back and elastic
// curves overshoot in between.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t in [0, 1]; t is clamped.
float Evaluate(Ease ease, float t);

// "OutSine", "InOutBack", "Linear"... as written in content; case-insensitive.
std::optional<Ease> ParseEase(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine
