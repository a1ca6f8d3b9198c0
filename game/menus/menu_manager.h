#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/menus/i_menu_manager.h"

namespace engine {
class Transform;
}

// The one manager at the root of the menu canvas. It keeps the stack of shown menus (the
// last is the top, the active menu); the start-up code and the session present screens by
// class through it:
//   MenuManager::Instance()->InitializeMenus();   // once, before the first Present
//   MenuManager::Instance()->Present<MainMenu>();
class MenuManager : public engine::Component, public IMenuManager {
 public:
  // The manager created last, or null when there is none (or it was destroyed).
  static MenuManager* Instance();
  // Class name of the top menu ("MainMenu", "PauseMenu", ...), or "" when nothing is shown
  // or there is no manager; for the app's trace.
  static std::string TopMenuName();

  void InitializeMenus() override;
  IMenu* GetActiveMenu() const override;
  void CloseAll() override;
  IMenu* GetFirstActiveMenu() const;
  // Every component beneath the manager (its own object included) that is a menu, inactive
  // objects included, depth first with parents before children.
  std::vector<IMenu*> GetAllMenus() const;

  // The stack, bottom first (menus destroyed since they were shown are left out).
  std::vector<IMenu*> activeMenus() const;
  std::vector<IMenu*> menus() const { return initializedMenus(); }

  void Awake() override;
  void OnDestroy() override;
  const char* typeName() const override { return "MenuManager"; }

 protected:
  std::vector<IMenu*> initializedMenus() const override;
  void PresentMenu(IMenu* menu) override;
  void CloseMenu(IMenu* menu) override;

 private:
  // A menu with the handle that tells whether its component still exists.
  struct Entry {
    IMenu* menu = nullptr;
    engine::Ref<engine::Component> life;
    bool alive() const { return life.alive(); }
  };
  static Entry MakeEntry(IMenu* menu);
  void PruneStack();

  std::vector<Entry> activeMenus_;
  std::vector<Entry> menus_;
};
