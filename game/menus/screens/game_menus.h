#pragma once

namespace engine {
class Transform;
}
class MenuManager;

// Resource path of the menu canvas: the manager with the four screens beneath it.
inline constexpr const char* kMenuCanvasPath = "UI/Menus";

// Registers the menu components and places a copy of the menu canvas (under `parent`, or
// as a root object). Returns its manager, which is also MenuManager::Instance(); null, with
// the loader's error logged, when the canvas cannot be loaded.
MenuManager* LoadGameMenus(engine::Transform* parent = nullptr);
