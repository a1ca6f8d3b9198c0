#pragma once
#include <string>

// Starting the game in a scene: every component type the content names is registered, then
// the game scene is built from its template. Used by the app and by in-process scenario
// tests.
class GameBoot {
 public:
  // Registers the engine's and the game's component types with the component registry.
  static void RegisterAllComponents();
  // Builds the game scene ("Scenes/Game"). A positive `level` replaces the stored player
  // level (and is saved). Returns false, with the fault logged, when the scene cannot be
  // built.
  static bool Start(int level = 0);
  // Builds the content scene "Scenes/<name>" instead of the game, with the service core
  // started as the game starts it (services, object pool). Returns an empty string, or one
  // line naming the scene file and the fault when it cannot be built.
  static std::string StartScene(const std::string& name);

  static constexpr const char* kScenePath = "Scenes/Game";
};
