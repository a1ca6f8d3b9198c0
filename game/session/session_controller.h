#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/services/core/event_payload.h"
#include "game/session/i_controller.h"

class GameData;
class InputController;

// One play session: a new SessionData, the controllers in their fixed order, one update
// listener that steps them every frame and a pause listener; torn down by Destroy.
//
// The controllers are built in Initialize, one line each; every constructor sees what the
// earlier ones set up.
class SessionController : public IController {
 public:
  explicit SessionController(GameData& gameData);
  ~SessionController() override;
  SessionController(const SessionController&) = delete;
  SessionController& operator=(const SessionController&) = delete;

  // Every controller's Execute, in list order; nothing once the session is destroyed.
  void Execute() override;
  // Application pause listener: pauses a session in PLAY.
  void Pause(bool isPaused);
  void PauseGame();
  // RESUME_BUTTON_CLICK: "pause" true pauses; false resumes (clearing isPaused only in PLAY)
  // and always adds the update listener back.
  void OnResumeButtonClick(const EventPayload* data);
  // Update listener off, every active view under the root object reset (back to the pool),
  // every controller destroyed, subscriptions and pause listener off, session record dropped.
  void Destroy() override;

  const std::vector<std::unique_ptr<IController>>& controllers() const { return controllers_; }

  // Controllers of another game mode that every later session builds after its own, in this
  // order (an empty list: none).
  using ControllerFactory = std::function<std::unique_ptr<IController>(GameData&)>;
  static void SetExtraControllers(std::vector<ControllerFactory> factories);
  bool destroyed() const { return destroyed_; }

 private:
  void Initialize();
  template <class C>
  void Append() {
    controllers_.push_back(std::make_unique<C>(gameData));
  }

  GameData& gameData;
  std::vector<std::unique_ptr<IController>> controllers_;
  InputController* input_ = nullptr;
  bool destroyed_ = false;
};
