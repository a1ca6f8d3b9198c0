/*
 * Keeps the stack of shown menus and moves focus between them. InitializeMenus gathers the menus
 * and hands each the manager; PresentMenu and CloseMenu then change the stack and call the menus'
 * lifecycle steps. Entries pair the interface pointer with a component handle, because the pointer
 * alone cannot tell that its menu was destroyed; it is followed only after that check.
 */
#include "game/menus/menu_manager.h"

#include "engine/core/game_object.h"
#include "game/menus/menu.h"

namespace {
engine::Ref<MenuManager>& InstanceSlot() {
  static engine::Ref<MenuManager> instance;
  return instance;
}
}  // namespace

MenuManager* MenuManager::Instance() {
  return InstanceSlot().get();
}

std::string MenuManager::TopMenuName() {
  MenuManager* manager = Instance();
  if (!manager) return "";
  IMenu* top = manager->GetActiveMenu();
  if (!top) return "";
  if (auto* menu = dynamic_cast<Menu*>(top)) return menu->MenuName();
  if (auto* component = dynamic_cast<engine::Component*>(top)) return component->typeName();
  return "";
}

void MenuManager::Awake() {
  InstanceSlot() = this;
}

void MenuManager::OnDestroy() {
  // A newer manager may already have taken the slot in its Awake, and destroying the older one
  // must not clear it.
  if (InstanceSlot().get() == this) InstanceSlot() = nullptr;
}

MenuManager::Entry MenuManager::MakeEntry(IMenu* menu) {
  return Entry{menu, engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(menu))};
}

void MenuManager::InitializeMenus() {
  activeMenus_.clear();
  menus_.clear();
  for (IMenu* menu : GetAllMenus()) menus_.push_back(MakeEntry(menu));
  for (const Entry& entry : menus_) {
    // Checked again on each step, since an earlier menu's OnInit may have destroyed this one.
    if (entry.alive()) entry.menu->OnInit(this);
  }
}

std::vector<IMenu*> MenuManager::GetAllMenus() const {
  return gameObject().GetComponentsInChildren<IMenu>(true);
}

std::vector<IMenu*> MenuManager::initializedMenus() const {
  std::vector<IMenu*> out;
  for (const Entry& entry : menus_) {
    if (entry.alive()) out.push_back(entry.menu);
  }
  return out;
}

std::vector<IMenu*> MenuManager::activeMenus() const {
  std::vector<IMenu*> out;
  for (const Entry& entry : activeMenus_) {
    if (entry.alive()) out.push_back(entry.menu);
  }
  return out;
}

// Run before the stack is changed: a destroyed entry left at the back would keep CloseMenu from
// matching the live menu beneath it.
void MenuManager::PruneStack() {
  std::erase_if(activeMenus_, [](const Entry& e) { return !e.alive(); });
}

IMenu* MenuManager::GetActiveMenu() const {
  for (auto it = activeMenus_.rbegin(); it != activeMenus_.rend(); ++it) {
    if (it->alive()) return it->menu;
  }
  return nullptr;
}

IMenu* MenuManager::GetFirstActiveMenu() const {
  for (const Entry& entry : activeMenus_) {
    if (entry.alive()) return entry.menu;
  }
  return nullptr;
}

void MenuManager::PresentMenu(IMenu* menu) {
  if (!menu) return;
  PruneStack();
  IMenu* active = GetActiveMenu();
  if (menu == active) return;
  if (active) {
    // The popup flag of the menu being presented decides: a popup leaves the stack below it
    // visible.
    if (menu->IsPopup()) {
      // Only the top menu loses focus and it stays on the stack, so closing the popup can give
      // focus back to it.
      active->OnDefocus();
    } else {
      CloseAll();
    }
  }
  menu->OnBeforeAppear();
  // Pushed after OnBeforeAppear, so during that call GetActiveMenu still returns the menu below,
  // or null.
  activeMenus_.push_back(MakeEntry(menu));
}

void MenuManager::CloseMenu(IMenu* menu) {
  if (!menu) return;
  PruneStack();
  // Only the top can be closed; for a menu lower down nothing is hidden or removed.
  if (!activeMenus_.empty() && activeMenus_.back().menu == menu) {
    menu->OnBeforeDisappear();
    activeMenus_.pop_back();
  }
  // Runs even when nothing was popped, so a menu's OnFocus can be called while it already has
  // focus.
  if (IMenu* top = GetActiveMenu()) top->OnFocus();
}

void MenuManager::CloseAll() {
  PruneStack();
  // Works on a copy, so a menu that changes the stack from OnBeforeDisappear does not upset the
  // loop.
  const std::vector<Entry> shown = activeMenus_;
  for (const Entry& entry : shown) {
    if (entry.alive()) entry.menu->OnBeforeDisappear();
  }
  activeMenus_.clear();
}
