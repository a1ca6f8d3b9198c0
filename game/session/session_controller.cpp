#include "game/session/session_controller.h"

#include <string>

#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/pool/pooled_object_mono_extension.h"
#include "game/session/crowd/clone_controller.h"
#include "game/session/data/game_data.h"
#include "game/session/finish/finish_controller.h"
#include "game/session/finish/simple_camera_follow_controller.h"
#include "game/session/input/input_controller.h"
#include "game/session/input/swing_controller.h"
#include "game/session/level/level_controller.h"
#include "game/session/main.h"
#include "game/session/movement/swing_movement_controller.h"
#include "game/session/rings/multiplier_controller.h"
#include "game/session/session_menus.h"
#include "game/session/session_state_controller.h"
#include "game/views/view_controller.h"

namespace {
Mono& TheMono() {
  return ServiceLocator::GetService<Mono>();
}
// Teardown may run after the registry was emptied (shutdown, tests): there is nothing left
// to remove listeners from then.
Mono* MonoIfAny() {
  return ServiceLocator::HasService<Mono>() ? &TheMono() : nullptr;
}
std::vector<SessionController::ControllerFactory>& ExtraControllers() {
  static std::vector<SessionController::ControllerFactory> factories;
  return factories;
}
// A pooled view that an earlier Reset of the pass returned with its owner (an end board's
// pieces): returning it again would put it in the pool twice.
bool AlreadyReturned(const ViewController& view) {
  return !view.gameObject().activeInHierarchy() && view.GetComponent<PooledObjectMonoExtension>();
}
}  // namespace

void SessionController::SetExtraControllers(std::vector<ControllerFactory> factories) {
  ExtraControllers() = std::move(factories);
}

SessionController::SessionController(GameData& gameData) : gameData(gameData) {
  Initialize();
}

SessionController::~SessionController() = default;

void SessionController::Initialize() {
  gameData.setSessionData(std::make_unique<SessionData>());
  Dbg::Log(this, "Initialize Session \tLevel => " + std::to_string(gameData.playerData()->level()),
           LogColor::DEEP_SKY_BLUE);

  // Construction order is list order: START is published inside the first constructor,
  // before the level exists; the rings' constructor starts the crowds; the finish check needs
  // the finish line the level controller placed.
  Append<SessionStateController>();
  Append<LevelController>();
  Append<InputController>();
  input_ = static_cast<InputController*>(controllers_.back().get());
  Append<SwingController>();
  Append<SwingMovementController>();
  Append<CloneController>();
  Append<SimpleCameraFollowController>();
  Append<MultiplierController>();
  Append<FinishController>();
  for (const ControllerFactory& make : ExtraControllers()) controllers_.push_back(make(gameData));

  TheMono().AddUpdateListener(engine::Action(this, &SessionController::Execute));
  TheMono().AddPauseListener(PauseAction(this, &SessionController::Pause));
  MiniBus::SubscribeToEvent(GameEvent::RESUME_BUTTON_CLICK,
                            GameEventHandler(this, &SessionController::OnResumeButtonClick));
}

void SessionController::Execute() {
  for (const auto& controller : controllers_) {
    if (destroyed_) return;  // a controller ended the session
    controller->Execute();
  }
}

void SessionController::Pause(bool isPaused) {
  if (destroyed_ || !isPaused) return;
  SessionData* session = gameData.sessionData();
  if (session && session->state() == SessionState::PLAY) PauseGame();
}

void SessionController::PauseGame() {
  TheMono().RemoveUpdateListener(engine::Action(this, &SessionController::Execute));
  if (SessionData* session = gameData.sessionData()) session->isPaused = true;
  // A finger held into the pause would otherwise steer or release on resuming.
  input_->DropFinger();
  SessionMenus::Present(SessionMenu::PauseMenu);
}

void SessionController::OnResumeButtonClick(const EventPayload* data) {
  if (destroyed_) return;
  bool pause = false;
  if (!data || !data->TryGet("pause", pause)) {
    Dbg::LogError(this, "RESUME_BUTTON_CLICK without a \"pause\" flag: ignored");
    return;
  }
  if (pause) {
    PauseGame();
    return;
  }
  SessionData* session = gameData.sessionData();
  if (session && session->state() == SessionState::PLAY) session->isPaused = false;
  TheMono().AddUpdateListener(engine::Action(this, &SessionController::Execute));
}

void SessionController::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  Mono* mono = MonoIfAny();
  if (mono) mono->RemoveUpdateListener(engine::Action(this, &SessionController::Execute));

  // Collected first: each Reset re-parents its object, which would disturb a live walk.
  if (Main* main = Main::Instance()) {
    for (ViewController* view : main->gameObject().GetComponentsInChildren<ViewController>(false)) {
      if (!view->destroyed() && !AlreadyReturned(*view)) view->Reset();
    }
  }
  for (const auto& controller : controllers_) controller->Destroy();

  MiniBus::UnsubscribeFromEvent(GameEvent::RESUME_BUTTON_CLICK,
                                GameEventHandler(this, &SessionController::OnResumeButtonClick));
  if (mono) mono->RemovePauseListener(PauseAction(this, &SessionController::Pause));
  gameData.setSessionData(nullptr);
}
