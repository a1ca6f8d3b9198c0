#pragma once

// Registers the components that drive the maze scene.
void RegisterMazeSceneComponents();
