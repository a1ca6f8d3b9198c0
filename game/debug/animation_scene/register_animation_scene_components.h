#pragma once

// Registers the components that drive the animation scene.
void RegisterAnimationSceneComponents();
