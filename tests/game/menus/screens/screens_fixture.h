/*
 * Brings up the game's real menus in a test without a window, and records bus events for checking.
 * ScreensTest resets the global state, installs the services and a game record, then loads and
 * initialises the menus. Tests present a menu, step frames and tap objects by name. EventLog
 * listens alongside the menus, and its hook lets a test look at the menus in the middle of a
 * publication.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screens/end_game_menu.h"
#include "game/menus/screens/game_menus.h"
#include "game/menus/screens/in_game_menu.h"
#include "game/menus/screens/main_menu.h"
#include "game/menus/screens/menu_game_data.h"
#include "game/menus/screens/pause_menu.h"
#include "game/services/core/dbg.h"
#include "game/services/core/event_payload.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/session/data/game_data.h"

// Keeps every publication of one event, payloads copied (nullopt: published without one).
class EventLog {
 public:
  // The subscription holds this object's address, so the log has to stay where it was built until
  // the destructor removes the same handler.
  explicit EventLog(GameEvent e) : event_(e) {
    MiniBus::SubscribeToEvent(event_, GameEventHandler(this, &EventLog::On));
  }
  ~EventLog() { MiniBus::UnsubscribeFromEvent(event_, GameEventHandler(this, &EventLog::On)); }
  void On(const EventPayload* data) {
    payloads.push_back(data ? std::optional<EventPayload>(*data) : std::nullopt);
    // Called after the payload is stored and while the publication is still running, so a hook
    // sees the state at that moment.
    if (onEvent) onEvent();
  }
  std::vector<std::optional<EventPayload>> payloads;
  std::function<void()> onEvent;

 private:
  GameEvent event_;
};

// The game's menu canvas from content over the null renderer, with a game record of its own
// in place of Main's and the menus initialised.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(1080, 1920));
    engine::Input::SetScreenSize(1080, 1920);
    engine::UiSystem::Install();
    ServiceLocator::RegisterService(std::make_unique<Mono>());
    ServiceLocator::Initialize();
    data.setPlayerData(std::make_unique<PlayerData>());
    data.setSessionData(std::make_unique<SessionData>());
    // Set before loading, so the menus find this record from the start.
    SetMenuGameData(&data);
    {
      // Any line logged during loading fails the test. The inner scope ends the capture before the
      // menus are initialised.
      engine::LogCapture log;
      manager = LoadGameMenus();
      for (const auto& line : log.lines()) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "while loading the menus: " << line.text;
      }
    }
    // A failed assertion leaves only this function, so derived fixtures check HasFatalFailure
    // before they use the menu pointers.
    ASSERT_NE(manager, nullptr);
    manager->InitializeMenus();
    mainMenu = Find("MainMenu")->GetComponent<MainMenu>();
    inGame = Find("InGameMenu")->GetComponent<InGameMenu>();
    pause = Find("PauseMenu")->GetComponent<PauseMenu>();
    endGame = Find("EndGameMenu")->GetComponent<EndGameMenu>();
    ASSERT_TRUE(mainMenu && inGame && pause && endGame);
  }
  void TearDown() override {
    // The scene is cleared while the record is still set, and the pointer to it is dropped before
    // the fixture and its data go away.
    ResetAll();
    SetMenuGameData(nullptr);
  }
  static void ResetAll() {
    engine::Runtime::Get().Reset();
    engine::Time::setTimeScale(1.0f);
    engine::Input::Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
    // A test may turn this on, so it is put back for the next one.
    Dbg::isLoggable = false;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // Presents and lets the fades and delayed callbacks finish.
  template <class T>
  void Show() {
    manager->Present<T>();
    // Twenty frames of 1/60 second make a third of a second.
    Step(20);
  }
  // The path starts below the manager's own transform, and an unknown path gives null.
  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* t = manager->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  static bool Tap(const std::string& name) { return engine::UiSystem::TapObject(name); }

  GameData data;
  MenuManager* manager = nullptr;
  MainMenu* mainMenu = nullptr;
  InGameMenu* inGame = nullptr;
  PauseMenu* pause = nullptr;
  EndGameMenu* endGame = nullptr;
};
