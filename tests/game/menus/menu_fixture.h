/*
 * Shared base for the menu tests: a scene with one root canvas and its MenuManager, plus menus
 * that record their lifecycle calls. AddMenu hands each menu the test's journal, so calls from
 * several menus land in one list in the order they happen and can be compared as a whole. Step
 * runs frames of 1/60 second, which drives the fades and the delayed callbacks. Calling
 * InitializeMenus is left to the tests.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu.h"
#include "game/menus/menu_animation_controller.h"
#include "game/menus/menu_manager.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"

using Journal = std::vector<std::string>;

// A menu that writes every lifecycle call into a shared journal as "<name>:<call>".
class ProbeMenu : public Menu {
 public:
  Journal* journal = nullptr;
  std::string label;

  void OnInit(IMenuManager* m) override {
    Menu::OnInit(m);
    Note("Init");
  }
  void OnBeforeAppear() override {
    Menu::OnBeforeAppear();
    Note("BeforeAppear");
  }
  void OnAfterAppear() override {
    Menu::OnAfterAppear();
    Note("AfterAppear");
  }
  // Focus, Defocus and AfterDisappear are only recorded, without a call to Menu's own version.
  void OnFocus() override { Note("Focus"); }
  void OnDefocus() override { Note("Defocus"); }
  void OnBeforeDisappear() override {
    Menu::OnBeforeDisappear();
    Note("BeforeDisappear");
  }
  void OnAfterDisappear() override { Note("AfterDisappear"); }

 private:
  // Label "A" and call "Focus" give "A:Focus". A probe with no journal records nothing.
  void Note(const std::string& call) {
    if (journal) journal->push_back(label + ":" + call);
  }
};
// Separate classes, because Present<T> and Close<T> pick a menu by its type.
class MenuA : public ProbeMenu {};
class MenuB : public ProbeMenu {};
class PopupP : public ProbeMenu {};
class NeverPlaced : public ProbeMenu {};

// Runtime, bus, registry and the update host reset for every test; a root canvas carrying
// the manager, with the null renderer at the reference resolution.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(1080, 1920));
    engine::Input::SetScreenSize(1080, 1920);
    engine::UiSystem::Install();
    ServiceLocator::RegisterService(std::make_unique<Mono>());
    ServiceLocator::Initialize();
    root = scene().CreateObject("Menus");
    root->AddComponent<engine::Canvas>();
    manager = root->AddComponent<MenuManager>();
  }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    engine::Runtime::Get().Reset();
    // The time scale and the log switch are global, so a value set by one test would carry over
    // into the next.
    engine::Time::setTimeScale(1.0f);
    engine::Input::Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
    Dbg::isLoggable = false;
  }
  static engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }

  // A menu object under the manager with a canvas group and a fade controller.
  template <class T>
  T* AddMenu(const std::string& label, bool popup = false, float duration = 0.2f) {
    engine::GameObject* go = scene().CreateObject(label, &root->transform());
    // The group goes on before the controller that fades it.
    go->AddComponent<engine::CanvasGroup>();
    auto* fade = go->AddComponent<MenuAnimationController>();
    fade->showAnimationDuration = duration;
    fade->closeAnimationDuration = duration;
    T* menu = go->AddComponent<T>();
    // Set after AddComponent, so only calls made from here on are recorded.
    menu->journal = &journal;
    menu->label = label;
    menu->isPopup = popup;
    return menu;
  }

  engine::GameObject* root = nullptr;
  MenuManager* manager = nullptr;
  Journal journal;
};
