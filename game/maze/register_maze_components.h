#pragma once

// Registers the maze components with the component registry.
void RegisterMazeComponents();
