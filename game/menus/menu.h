#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/menus/i_menu.h"

class IMenuManager;
class MenuAnimationController;

// Base of every screen. Showing activates the object and fades its animation controllers
// in; hiding deactivates it at once and fades them out. The delayed half of each transition
// (focus and after-appear, defocus and after-disappear) waits the first controller's
// duration in game time on the update host and is never cancelled. Subclasses that override
// a lifecycle step call the base version first.
class Menu : public engine::Component, public IMenu {
 public:
  bool isPopup = false;  // editor-set

  bool IsPopup() const final { return isPopup; }
  void SetIsPopup(bool value) final { isPopup = value; }

  IMenuManager* menuManager() const { return menuManager_; }
  // Collected by OnInit; entries destroyed since are skipped by the transitions.
  const std::vector<engine::Ref<MenuAnimationController>>& menuAnimationControllers() const {
    return menuAnimationControllers_;
  }

  void OnInit(IMenuManager* menuManager) override;
  void OnBeforeAppear() override;
  void OnAfterAppear() override;
  void OnFocus() override {}
  void OnDefocus() override {}
  void OnBeforeDisappear() override;
  void OnAfterDisappear() override {}

  // The menu's class name as the log and the app's trace show it ("MainMenu").
  std::string MenuName() const;

 private:
  MenuAnimationController* FirstController() const;

  IMenuManager* menuManager_ = nullptr;
  std::vector<engine::Ref<MenuAnimationController>> menuAnimationControllers_;
};
