#pragma once
#include <cstdint>
#include <memory>
#include <vector>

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
  // An ended session is destroyed at once (listeners off, views back in the pool) but its
  // objects are kept a while: it is usually ended from inside one of its own handlers, later
  // handlers of the same publication still reach its controllers, and frame routines that
  // its controllers started on the update host may run a few more frames.
  static constexpr std::int64_t kEndedSessionKeepFrames = 300;
  struct EndedSession {
    std::unique_ptr<SessionController> session;
    std::int64_t endedFrame;
  };
  void FreeEndedSessions(bool all);
  std::vector<EndedSession> endedSessions_;
};
