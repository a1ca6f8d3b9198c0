#pragma once

namespace engine {

// Registers Canvas, RectTransform, CanvasGroup, Image, Text and Button with the component
// registry, so templates can describe UI screens. Colours read [r, g, b(, a)] (0..1) or
// "#RRGGBB(AA)"; enumerations read their names ("Filled", "MiddleCenter"); an Image's "sprite"
// is a resource path such as "Sprites/Star". Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine
