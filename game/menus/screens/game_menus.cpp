/*
 * Puts the menu canvas into the scene and returns its manager, without initializing or presenting
 * a menu.
 */
#include "game/menus/screens/game_menus.h"

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screens/register_menu_components.h"
#include "game/services/core/dbg.h"

MenuManager* LoadGameMenus(engine::Transform* parent) {
  // Comes before the clone so that the component types are registered when the canvas is built.
  RegisterMenuComponents();
  engine::GameObject* canvas = engine::Resources::CloneTemplate(kMenuCanvasPath, parent);
  if (!canvas) return nullptr;
  auto* manager = canvas->GetComponent<MenuManager>();
  if (!manager) {
    Dbg::LogError(DbgCaller("GameMenus"),
                  std::string("\"") + kMenuCanvasPath + "\" has no MenuManager at its root");
    // The canvas is of no use without a manager, so it is removed and the caller gets null.
    engine::GameObject::Destroy(canvas);
  }
  return manager;
}
