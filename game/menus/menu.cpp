/*
 * Runs the two transitions of a menu. OnInit collects the animation controllers that both
 * directions use, so it has to run before the first show. Each transition switches the object and
 * starts the fades at once, then leaves its second half to a delayed call on the Mono service,
 * which holds a handle to the menu, not a bare pointer.
 */
#include "game/menus/menu.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "game/menus/menu_animation_controller.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/core/type_name.h"

void Menu::OnInit(IMenuManager* menuManager) {
  menuManager_ = menuManager;
  // Cleared first so that a repeated OnInit does not list a controller twice. Controllers on
  // inactive objects are left out.
  menuAnimationControllers_.clear();
  for (MenuAnimationController* c :
       gameObject().GetComponentsInChildren<MenuAnimationController>(false)) {
    menuAnimationControllers_.emplace_back(c);
  }
  if (menuAnimationControllers_.empty()) {
    Dbg::LogWarning(this,
                    "no active MenuAnimationController: transitions complete after one frame");
  }
}

MenuAnimationController* Menu::FirstController() const {
  for (const auto& c : menuAnimationControllers_) {
    if (MenuAnimationController* live = c.get()) return live;
  }
  return nullptr;
}

void Menu::OnBeforeAppear() {
  gameObject().SetActive(true);
  if (isPopup) transform().SetAsLastSibling();
  for (const auto& c : menuAnimationControllers_) {
    if (MenuAnimationController* live = c.get()) live->Show();
  }
  MenuAnimationController* first = FirstController();
  const float delay = first ? first->GetShowAnimationDuration() : 0.0f;
  engine::Ref<Menu> self(this);
  // Hiding the menu within the delay does not stop this call, so overrides of OnFocus and
  // OnAfterAppear must cope with a menu that is already hidden.
  ServiceLocator::GetService<Mono>().DelayedCall(delay, [self] {
    if (Menu* menu = self.get()) {
      menu->OnFocus();
      menu->OnAfterAppear();
    }
  });
}

void Menu::OnBeforeDisappear() {
  gameObject().SetActive(false);
  for (const auto& c : menuAnimationControllers_) {
    if (MenuAnimationController* live = c.get()) live->Close();
  }
  MenuAnimationController* first = FirstController();
  const float delay = first ? first->GetCloseAnimationDuration() : 0.0f;
  engine::Ref<Menu> self(this);
  ServiceLocator::GetService<Mono>().DelayedCall(delay, [self] {
    if (Menu* menu = self.get()) {
      menu->OnDefocus();
      menu->OnAfterDisappear();
    }
  });
}

void Menu::OnAfterAppear() {
  const std::string name = MenuName();
  Dbg::Log(this, "Present Menu =>[" + name + "]", LogColor::GOLD);
}

std::string Menu::MenuName() const {
  const char* registered = typeName();
  if (registered && *registered) return registered;
  // `*this` yields the dynamic type, so a subclass without a type name of its own is still logged
  // as itself and not as Menu.
  return SimpleTypeName(typeid(*this));
}
