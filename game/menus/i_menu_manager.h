#pragma once
#include <vector>

#include "game/menus/i_menu.h"

// The owner of the screens and of the stack of shown ones. Menus are addressed by class:
//   menuManager->Present<PauseMenu>();
//   menuManager->Close<PauseMenu>();
// A class without a menu beneath the manager makes both calls do nothing.
class IMenuManager {
 public:
  virtual ~IMenuManager() = default;

  virtual void InitializeMenus() = 0;
  // An ordinary menu replaces the whole stack; a popup goes over the current top.
  template <class T>
  void Present() {
    PresentMenu(GetMenu<T>());
  }
  // Hides the menu if it is the top, then focuses whatever is the top afterwards.
  template <class T>
  void Close() {
    CloseMenu(GetMenu<T>());
  }
  // The top of the stack, or null when nothing is shown.
  virtual IMenu* GetActiveMenu() const = 0;
  virtual void CloseAll() = 0;

 protected:
  // The first initialised menu that is a T (or derives from it).
  template <class T>
  T* GetMenu() const {
    for (IMenu* menu : initializedMenus()) {
      if (T* typed = dynamic_cast<T*>(menu)) return typed;
    }
    return nullptr;
  }
  virtual std::vector<IMenu*> initializedMenus() const = 0;
  // Null does nothing.
  virtual void PresentMenu(IMenu* menu) = 0;
  virtual void CloseMenu(IMenu* menu) = 0;
};
