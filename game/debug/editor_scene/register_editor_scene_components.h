#pragma once

// Registers the authoring scene's driver with the template registry.
void RegisterEditorSceneComponents();
