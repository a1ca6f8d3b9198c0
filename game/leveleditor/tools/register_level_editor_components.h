#pragma once

// Registers LevelDataSaver, LevelCreatorTools and LevelEditor with the template registry.
void RegisterLevelEditorComponents();
