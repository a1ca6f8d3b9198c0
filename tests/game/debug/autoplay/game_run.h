/*
 * Boots the whole game for each test and lets the test drive it frame by frame through injected
 * input. SetUp clears the global state, prepares folders, store, renderer, input and UI, and boots
 * the game last; TearDown undoes this. The static helpers look up the session and player afresh on
 * each call, since these come and go as the game runs. A test usually injects an event, steps
 * until a condition holds and then reads the state.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/math/random.h"
#include "engine/platform/analytics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/storage/device_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/session/boot/game_boot.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/level_view_controller.h"

// The shipped game, in process and headless: the game scene on the content folder, a fresh
// store and data folder, a 540 x 960 screen, fixed 1/60 s frames, seed 1.
class GameRun : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 540;
  static constexpr int kScreenHeight = 960;

  void SetUp() override {
    ResetProcessState();
    // Process id and test name keep tests running in parallel out of each other's folder. Clearing
    // it first covers a leftover from an earlier process with the same id.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_autoplay_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Application::setPersistentDataPath(dir_.string());
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Application::setHeadless(true);
    // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(engine::DeviceStore::Open((dir_ / "store.db").string()));
    // Seeded before the boot, so that random draws made while the game starts are repeatable too.
    engine::Random::Global().Seed(1);
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(kScreenWidth, kScreenHeight));
    engine::Input::Install();
    engine::Input::SetScreenSize(kScreenWidth, kScreenHeight);
    engine::UiSystem::Install();
    ASSERT_TRUE(GameBoot::Start(StartLevel()));
  }
  void TearDown() override {
    // The game goes first, while the store is still open, and the folder goes last, once the store
    // file in it is closed.
    ResetProcessState();
    engine::platform::Analytics::Shutdown();
    engine::DeviceStore::Close();
    std::filesystem::remove_all(dir_);
  }
  // A derived fixture overrides this to boot into another level; SetUp reads it once.
  virtual int StartLevel() const { return 1; }

  static void ResetProcessState() {
    // The runtime is reset before the services and the bus, so they still exist while the scene is
    // taken down.
    engine::Runtime::Get().Reset();
    engine::Time::setTimeScale(1.0f);
    engine::Input::Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Resources::ClearCache();
    Dbg::isLoggable = false;
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // Steps until `done` holds, at most `frames` frames; whether it came true.
  static bool StepUntil(const std::function<bool()>& done, int frames) {
    // The condition is checked before each step and once more after the last one. With 3 frames it
    // is checked up to four times, and with 0 frames it is still checked once.
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // Null before the game's main object exists and whenever no session is running, so wait
  // conditions test it before using it.
  static SessionData* Session() {
    Main* main = Main::Instance();
    return main ? main->GetGameData().sessionData() : nullptr;
  }
  static PlayerViewController* Player() {
    SessionData* s = Session();
    return s ? s->player : nullptr;
  }
  // Needs a live player. Is() does the null check first and suits wait conditions.
  static CharacterState PlayerState() { return Player()->GetCharacterState(); }
  static bool Is(CharacterState s) { return Player() && PlayerState() == s; }
  static engine::Vec3 PlayerPosition() { return Player()->transform().position(); }
  static float EndPointZ() { return Session()->level->endPoint->position().z; }

  // A button that is missing or not interactable counts as not tappable, so this can be polled
  // while the menu is still being built.
  static bool Tappable(const char* name) {
    engine::GameObject* object = engine::Scene::Active().Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable();
  }
  // The event takes effect in a later Step, not here. The default position is halfway across the
  // 540 wide screen; the name picks the target of a Button event.
  static void Inject(engine::InputScriptEntry::Type type, engine::Vec2 at = {270, 300},
                     const char* name = "") {
    engine::InputScriptEntry entry;
    entry.type = type;
    entry.position = at;
    entry.name = name;
    engine::Input::Inject(entry);
  }
  // Waits for the main menu's start button, taps it and waits for play.
  static bool StartPlaying() {
    // Allows 600 frames, ten seconds of game time, for the menu; after the tap, play must begin
    // within five frames.
    if (!StepUntil([] { return Tappable("StartButton"); }, 600)) return false;
    Inject(engine::InputScriptEntry::Type::Button, {}, "StartButton");
    return StepUntil([] { return Session() && Session()->state() == SessionState::PLAY; }, 5);
  }

  std::filesystem::path dir_;
};
