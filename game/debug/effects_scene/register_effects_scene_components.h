#pragma once

// Registers the Effects scene's driving components (ArcSweepController, AimLineDriver).
void RegisterEffectsSceneComponents();
