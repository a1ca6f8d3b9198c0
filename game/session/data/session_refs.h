#pragma once

// Scene types the session record points at; their definitions live with the views, the level
// format and the renderer. Pointers only, so this library stays below all of them.
namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class CharacterViewController;
class CloneViewController;
class EndboardViewController;
class GameElementViewController;
class LevelViewController;
class MultiplierViewController;
class PlayerViewController;
class LevelData;
