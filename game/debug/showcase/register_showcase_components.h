#pragma once

// Registers the scene drivers ElementShowcase and BladeSweep.
void RegisterShowcaseComponents();
