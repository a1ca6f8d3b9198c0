#pragma once
#include "game/menus/menu.h"
#include "game/services/core/event_payload.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class GameData;

// The overlay during play: the current and next level numbers at the two ends of a progress
// bar, a player marker and an enemy marker riding along the bar's track, a rank caption
// and a pause button. The markers follow UPDATE_PROGRESS also while the menu is hidden.
class InGameMenu : public Menu {
 public:
  // Editor-set.
  engine::Text* currentLevel = nullptr;
  engine::Text* nextLevel = nullptr;
  engine::Image* progressBar = nullptr;  // drawn with a fill fraction
  engine::Text* rankText = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::RectTransform* playerMarker = nullptr;
  engine::RectTransform* enemyMarker = nullptr;
  engine::RectTransform* markerContainer = nullptr;  // its width is the track's length
  // Keeps the pause button on screen; otherwise it is hidden for the whole run and pausing
  // goes through the application-pause path only.
  bool keepPauseButton = false;

  GameData* gameData = nullptr;

  ~InGameMenu() override;

  void OnInit(IMenuManager* menuManager) override;
  void OnBeforeAppear() override;
  void OnPauseButtonClick();
  void OnProgress(const EventPayload* obj);
  void OnPlayerRank(const EventPayload* obj);
  void OnStateChanged(const EventPayload* obj);
  void OnPowerModeStart(const EventPayload* obj) { (void)obj; }
  void OnPowerModeStop(const EventPayload* obj) { (void)obj; }
  void OnGameSessionStateChanged(SessionState state) { (void)state; }

  void OnDestroy() override;
  const char* typeName() const override { return "InGameMenu"; }

 private:
  float TrackWidth() const;
  void Unsubscribe();
  bool subscribed_ = false;
};
