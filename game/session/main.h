#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/services/core/event_payload.h"
#include "game/session/data/game_data.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

class SessionController;

// The component on the game's root object. Created: analytics, services, the stored player
// record and the object pool. First frame: the menus, the main menu and the first session.
// It owns the GameData for the whole run and one SessionController at a time, switches the
// three virtual cameras on every session state, and saves the player record when the
// application is paused and when it is destroyed.
class Main : public engine::Component {
 public:
  // The live Main of the scene (null before its creation and after its destruction).
  static Main* Instance() { return instance.get(); }
  static inline engine::Ref<Main> instance;

  // Editor-set; only their priorities change.
  engine::VirtualCamera* startCamera = nullptr;
  engine::VirtualCamera* gameCamera = nullptr;
  engine::VirtualCamera* winCamera = nullptr;
  // Editor-set; the point the game camera follows.
  engine::Transform* cameraTargetTransform = nullptr;

  Main();
  ~Main() override;

  // A new session for the current level.
  void Play();
  // Destroys the running session and drops it.
  void EndGame();
  void SwitchToBattleCamera();

  GameData& GetGameData() { return *gameData; }
  SessionController* GetSessionController() const { return sessionController.get(); }

  // Camera priorities for the payload's "state"; a payload without a SessionState there is
  // ignored.
  void OnStateChanged(const EventPayload* data);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  const char* typeName() const override { return "Main"; }

 protected:
  // A test double of the root may skip the start-up and bring its own record.
  std::unique_ptr<GameData> gameData;

 private:
  void SaveGame();
  static void SetPriority(engine::VirtualCamera* camera, int priority);

  std::unique_ptr<SessionController> sessionController;
  // A session ended from inside one of its own handlers is destroyed at once but freed only
  // when the next one starts, so handlers still on the stack (and later handlers of the same
  // publication) never touch freed controllers.
  std::unique_ptr<SessionController> endedSession_;
};
