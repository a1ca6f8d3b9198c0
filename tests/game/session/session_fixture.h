/*
 * Gives the session tests a whole game process in miniature, with a null renderer and a device
 * store in a private folder. SetUp clears the process-wide state and installs the engine parts,
 * Boot builds the scene and runs the first frame, and the tests then go on with SetState and Step.
 * The helpers read results back from the session data, the listener list, the captured log and the
 * analytics file. Most of them go through main_, so CreateMain or Boot has to come first. The
 * runtime, services and bus are shared by the process, which is why they are reset both before and
 * after a test.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/resources/resources.h"
#include "engine/storage/device_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "game/menus/menu_animation_controller.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screens/end_game_menu.h"
#include "game/menus/screens/main_menu.h"
#include "game/menus/screens/pause_menu.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/mono_service.h"
#include "game/services/core/service_locator.h"
#include "game/session/boot/game_boot.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/session/session_controller.h"

namespace session_test {

// The whole start-up on a fresh store, data folder and scene, on the shipped content: a root
// object with Main and its three virtual cameras, and a menu canvas with the three screens the
// session asks for. Information lines are on, so the log shows the start-up.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    // The process id and the test name keep tests running at the same time in separate folders, so
    // they never open the same store file.
    dir_ = std::filesystem::temp_directory_path() /
           ("rs_session_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Process ids get reused, so a folder left behind by an aborted run could otherwise supply an
    // old save.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Application::setPersistentDataPath(dir_.string());
    engine::Application::setContentPath(RS_CONTENT_DIR);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a store.
    ASSERT_TRUE(engine::DeviceStore::Open((dir_ / "store.db").string()));
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(1080, 1920));
    engine::Input::SetScreenSize(1080, 1920);
    engine::UiSystem::Install();
    GameBoot::RegisterAllComponents();
    // Has to follow ResetProcessState, which switches these lines off; LineIndex would otherwise
    // miss them.
    Dbg::isLoggable = true;
  }
  void TearDown() override {
    // The reset runs while the store is still open, and the folder goes last, once the store file
    // in it is closed.
    ResetProcessState();
    engine::platform::Analytics::Shutdown();
    engine::DeviceStore::Close();
    std::filesystem::remove_all(dir_);
  }
  static void ResetProcessState() {
    engine::Runtime::Get().Reset();
    engine::Time::setTimeScale(1.0f);
    engine::Input::Reset();
    ServiceLocator::Reset();
    MiniBus::Clear();
    engine::Resources::ClearCache();
    Dbg::isLoggable = false;
  }

  // Builds the root inactive, sets the editor fields, then activates it (Awake, OnEnable).
  Main* CreateMain() {
    auto& scene = engine::Scene::Active();
    CreateMenus();
    engine::GameObject* root = scene.CreateInactiveObject("Game");
    main_ = root->AddComponent<Main>();
    const char* names[] = {"StartCamera", "GameCamera", "WinCamera"};
    // Pointers to Main's own fields, matched to the names by index: i = 1 creates "GameCamera" and
    // stores it in gameCamera. The two arrays must keep the same order.
    engine::VirtualCamera** slots[] = {&main_->startCamera, &main_->gameCamera, &main_->winCamera};
    for (int i = 0; i < 3; ++i) {
      *slots[i] =
          scene.CreateObject(names[i], &root->transform())->AddComponent<engine::VirtualCamera>();
    }
    main_->cameraTargetTransform =
        &scene.CreateObject("CameraTarget", &root->transform())->transform();
    root->SetActive(true);
    return main_;
  }
  void CreateMenus() {
    auto& scene = engine::Scene::Active();
    engine::GameObject* canvas = scene.CreateObject("Menus");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<MenuManager>();
    AddMenu<MainMenu>(canvas, "MainMenu", false);
    // The only screen of the three that is marked as a popup.
    AddMenu<PauseMenu>(canvas, "PauseMenu", true);
    AddMenu<EndGameMenu>(canvas, "EndGameMenu", false);
  }
  template <class T>
  static void AddMenu(engine::GameObject* canvas, const char* name, bool popup) {
    engine::GameObject* go = engine::Scene::Active().CreateObject(name, &canvas->transform());
    // The group and the animation controller go on before the screen, so both are already on the
    // object when the screen is added.
    go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<MenuAnimationController>();
    go->AddComponent<T>()->isPopup = popup;
  }
  static std::string TopMenu() { return MenuManager::TopMenuName(); }

  // Start-up and the first frame: the first session exists afterwards.
  Main* Boot() {
    CreateMain();
    Step();
    return main_;
  }
  static void Step(int frames = 1) {
    // A fixed step makes the runs independent of the machine's speed: Step(120) is two seconds of
    // frame time.
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }

  GameData& Data() { return main_->GetGameData(); }
  // Null before the first frame, and again from the end of one session until the next one starts.
  SessionData* Session() { return Data().sessionData(); }
  // Dereferences the session without a check, so after END step three frames before calling it
  // again.
  void SetState(SessionState s) { Session()->setState(s); }
  std::vector<int> Priorities() const {
    return {main_->startCamera->priority(), main_->gameCamera->priority(),
            main_->winCamera->priority()};
  }
  static MonoService& Host() { return *ServiceLocator::GetService<Mono>().monoService(); }
  // Looks for the Execute listener of the current controller in the host's list, so it tells
  // whether frames reach the session and not merely whether a flag says so. Without a controller
  // the answer is false.
  bool SessionSteps() const {
    SessionController* s = main_->GetSessionController();
    const auto& listeners = Host().updatelisteners();
    return s && std::find(listeners.begin(), listeners.end(),
                          engine::Action(s, &SessionController::Execute)) != listeners.end();
  }
  std::vector<std::string> AnalyticsLines() const {
    // If the file cannot be opened the loop never runs and the result is empty, so callers check
    // the size before indexing.
    std::ifstream in(engine::platform::Analytics::filePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Index of the first log line containing `text` at or after `from`; -1 when none.
  int LineIndex(const std::string& text, int from = 0) const {
    const auto& lines = log_.lines();
    // Passing the last hit plus one as the start walks on to the next match, which is how the
    // tests check order and repeats.
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
      if (lines[static_cast<std::size_t>(i)].text.find(text) != std::string::npos) return i;
    }
    return -1;
  }

  std::filesystem::path dir_;
  // gtest builds a new fixture object for each test, so each one has its own capture.
  engine::LogCapture log_;
  // Set by CreateMain and not cleared when the object is destroyed, so Data() and Session() must
  // not be used after that.
  Main* main_ = nullptr;
};

}  // namespace session_test
