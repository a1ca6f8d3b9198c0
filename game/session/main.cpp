/*
 * Ties the run of the game together: it brings up the services, holds the player record, starts
 * and ends sessions, and turns session state events into camera priorities. Awake has to come
 * before Play, which hands the loaded record to the new session. EndGame only retires a session
 * into endedSessions_; a later Play or OnDestroy frees it.
 */
#include "game/session/main.h"

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/render/virtual_camera.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/service_locator.h"
#include "game/services/persistence/game_data_service.h"
#include "game/services/pool/object_pool.h"
#include "game/session/game_services.h"
#include "game/session/session_controller.h"
#include "game/session/session_menus.h"

Main::Main() = default;
Main::~Main() = default;

void Main::Awake() {
  engine::platform::Analytics::Initialize(engine::Application::persistentDataPath());
  instance = this;
  // Has to precede the load below, which asks the service locator for GameDataService.
  GameServices::Initialize();
  gameData = ServiceLocator::GetService<GameDataService>().LoadGame();
  ObjectPool::GetInstance().Init();
}

void Main::OnEnable() {
  MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED,
                            GameEventHandler(this, &Main::OnStateChanged));
}

void Main::OnDisable() {
  // Built from the same object and method as in OnEnable, so that it matches the handler
  // subscribed there.
  MiniBus::UnsubscribeFromEvent(GameEvent::STATE_CHANGED,
                                GameEventHandler(this, &Main::OnStateChanged));
}

void Main::Start() {
  SessionMenus::InitializeMenus();
  SessionMenus::Present(SessionMenu::MainMenu);
  Play();
}

void Main::Play() {
  FreeEndedSessions(false);
  // EndGame comes first when a session is running: this assignment deletes the old controller
  // without calling its Destroy.
  sessionController = std::make_unique<SessionController>(*gameData);
}

void Main::EndGame() {
  // Makes a repeated call harmless, such as OnDestroy after the session has already ended.
  if (!sessionController) return;
  sessionController->Destroy();
  endedSessions_.push_back({std::move(sessionController), engine::Time::frameCount()});
}

void Main::FreeEndedSessions(bool all) {
  const std::int64_t now = engine::Time::frameCount();
  std::erase_if(endedSessions_, [&](const EndedSession& ended) {
    // A session ended at frame 1000 survives a Play at frame 1299 and is freed by one at 1300 or
    // later.
    return all || now - ended.endedFrame >= kEndedSessionKeepFrames;
  });
}

void Main::SetPriority(engine::VirtualCamera* camera, int priority) {
  if (camera) camera->SetPriority(priority);
}

// Set in the order start, game, win: the camera system favours the last one changed among
// equal priorities, so the win camera takes over when it ties with the game camera.
void Main::SwitchToBattleCamera() {
  SetPriority(startCamera, 1);
  SetPriority(gameCamera, 10);
  SetPriority(winCamera, 10);
}

void Main::OnStateChanged(const EventPayload* data) {
  SessionState state;
  if (!data || !data->TryGet("state", state)) return;
  switch (state) {
    case SessionState::START:
      SetPriority(startCamera, 10);
      SetPriority(gameCamera, 1);
      SetPriority(winCamera, 1);
      break;
    // Only the win camera is lowered; the other two keep the priorities of the previous state.
    case SessionState::COUNTDOWN:
      SetPriority(winCamera, 1);
      break;
    case SessionState::PLAY:
      SetPriority(startCamera, 1);
      SetPriority(gameCamera, 10);
      break;
    case SessionState::END_ANIMATION:
      SwitchToBattleCamera();
      break;
    case SessionState::END:
      break;
  }
}

void Main::SaveGame() {
  if (gameData && ServiceLocator::HasService<GameDataService>()) {
    ServiceLocator::GetService<GameDataService>().SaveGame(*gameData);
  }
}

void Main::OnApplicationPause(bool paused) {
  if (paused) SaveGame();
}

void Main::OnDestroy() {
  SaveGame();
  // The session's listeners live on the update host and the bus, which outlive this
  // component: end the session so none of them is left pointing at it.
  EndGame();
  // No later Play will collect them, so age no longer counts.
  FreeEndedSessions(true);
  // Another Main may have put itself here in its own Awake; its entry must stay.
  if (instance.get() == this) instance = nullptr;
}
