/*
 * Turns number keys into a choice of one image effect among those on the same object. Start and
 * Update both go through Select, which walks the effect numbers, finds each effect by its type
 * name and enables just the chosen one.
 */
#include "game/debug/imageeffects/image_effect_switcher.h"

#include <array>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/post_effect.h"

namespace {
// Entry 0 is effect 1, so the order here decides which key shows what. A new effect needs kEffects
// raised and an entry in both tables.
constexpr std::array<std::string_view, ImageEffectSwitcher::kEffects> kEffectTypes = {
    "ConvolutionKernel", "GaussianBlur", "BilateralBlur", "EdgeDetection",
    "Pixelate",          "Posterize",    "BlackAndWhite"};
// A key's place in this table is the effect number it selects.
constexpr std::array<std::string_view, ImageEffectSwitcher::kEffects + 1> kKeys = {
    "0", "1", "2", "3", "4", "5", "6", "7"};
}  // namespace

engine::PostEffect* ImageEffectSwitcher::EffectAt(int index) const {
  if (index < 1 || index > kEffects) return nullptr;
  for (engine::PostEffect* e : gameObject().GetComponents<engine::PostEffect>()) {
    // If the object has two effects of one type, the first one found is used and the other is left
    // alone.
    if (kEffectTypes[static_cast<std::size_t>(index - 1)] == e->typeName()) return e;
  }
  return nullptr;
}

void ImageEffectSwitcher::Select(int index) {
  if (index < 0 || index > kEffects) return;
  selected = index;
  // For 0 no `i` matches, so every effect found is disabled. Numbers whose effect is absent are
  // skipped.
  for (int i = 1; i <= kEffects; ++i) {
    if (engine::PostEffect* e = EffectAt(i)) e->setEnabled(i == index);
  }
}

void ImageEffectSwitcher::Start() {
  // An out-of-range `selected` changes nothing, so the effects keep the enabled state they had.
  Select(selected);
}

void ImageEffectSwitcher::Update() {
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    // With several keys pressed in one frame, the highest number wins.
    if (engine::Input::GetKeyDown(kKeys[i])) Select(static_cast<int>(i));
  }
}

void RegisterImageEffectSceneComponents() {
  engine::ComponentRegistry::Get()
      .Register<ImageEffectSwitcher>("ImageEffectSwitcher")
      .Field("selected", &ImageEffectSwitcher::selected);
}
