#pragma once

// Registers the screen image effects (the convolution filters, Pixelate, Posterize,
// BlackAndWhite, EnableDepth) and DynamicWater with their editor-set fields. Safe to call twice.
void RegisterImageEffectComponents();
