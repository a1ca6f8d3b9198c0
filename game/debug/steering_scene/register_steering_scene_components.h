#pragma once

// Registers the components that drive the steering scene.
void RegisterSteeringSceneComponents();
