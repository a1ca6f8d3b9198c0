#pragma once

class GameData;

// A per-session controller: a plain object constructed with the shared GameData, which does
// its set-up in the constructor. Execute runs once per frame (in the session's list order)
// while the session runs and is not paused; Destroy runs once when the session ends and
// undoes the controller's subscriptions. Controllers test the session state themselves.
class IController {
 public:
  virtual ~IController() = default;
  virtual void Execute() = 0;
  virtual void Destroy() = 0;
};
