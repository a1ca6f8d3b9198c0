/*
 * Shows level progress, rank and the pause button during play, driven by MiniBus events. OnInit
 * subscribes the handlers once and they stay subscribed while the menu is hidden, so events also
 * update it off screen. OnBeforeAppear resets the bar, the level numbers and the rank for a new
 * showing. The markers go back to the start on the countdown event instead.
 */
#include "game/menus/screens/in_game_menu.h"

#include <string>

#include "engine/core/callback.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/screens/menu_game_data.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

namespace {
// One table serves both subscribing and unsubscribing, so a handler added here is also removed on
// teardown.
struct Subscription {
  GameEvent event;
  void (InGameMenu::*handler)(const EventPayload*);
};
// In the order of subscription.
constexpr Subscription kSubscriptions[] = {
    {GameEvent::UPDATE_PROGRESS, &InGameMenu::OnProgress},
    {GameEvent::UPDATE_PLAYER_RANK, &InGameMenu::OnPlayerRank},
    {GameEvent::STATE_CHANGED, &InGameMenu::OnStateChanged},
    {GameEvent::POWER_MODE_START, &InGameMenu::OnPowerModeStart},
    {GameEvent::POWER_MODE_STOP, &InGameMenu::OnPowerModeStop},
};
}  // namespace

// Covers a menu that is deleted without OnDestroy; after OnDestroy the flag makes this call do
// nothing.
InGameMenu::~InGameMenu() {
  Unsubscribe();
}

void InGameMenu::OnInit(IMenuManager* menuManager) {
  Menu::OnInit(menuManager);
  gameData = MenuGameData();
  // The flag keeps a second OnInit from subscribing the handlers twice.
  if (!subscribed_) {
    for (const Subscription& s : kSubscriptions) {
      MiniBus::SubscribeToEvent(s.event, GameEventHandler(this, s.handler));
    }
    subscribed_ = true;
  }
  if (pauseButton) {
    pauseButton->onClick.AddListener(engine::Action(this, &InGameMenu::OnPauseButtonClick));
    if (!keepPauseButton) pauseButton->gameObject().SetActive(false);
  }
}

void InGameMenu::OnBeforeAppear() {
  Menu::OnBeforeAppear();
  if (progressBar) progressBar->fillAmount = 0.0f;
  // Main's record may only exist after the menus were initialised.
  if (!gameData) gameData = MenuGameData();
  if (PlayerData* player = gameData ? gameData->playerData() : nullptr) {
    if (currentLevel) currentLevel->text = std::to_string(player->level());
    if (nextLevel) nextLevel->text = std::to_string(PlayerData::NextLevel(player->level())) + " ";
  }
  if (rankText) rankText->gameObject().SetActive(false);
}

void InGameMenu::OnPauseButtonClick() {
  EventPayload payload;
  // The event is named for resume; the "pause" value of true is what makes this a request to
  // pause.
  payload.Set("pause", true);
  MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK, payload);
}

float InGameMenu::TrackWidth() const {
  return markerContainer ? markerContainer->rect().width : 0.0f;
}

void InGameMenu::OnProgress(const EventPayload* obj) {
  const EventPayload& payload = PayloadOf(obj);
  const float p = payload.Get<float>("progress");
  const GameElementType type = payload.Get<GameElementType>("type");
  // Any type other than PLAYER moves the enemy marker and leaves the bar alone.
  engine::RectTransform* marker = enemyMarker;
  if (type == GameElementType::PLAYER) {
    if (progressBar) progressBar->fillAmount = p;
    marker = playerMarker;
  }
  if (!marker) return;
  // Not clamped: progress outside 0..1 moves the marker past the track's ends.
  const float w = TrackWidth();
  engine::Vec3 local = marker->transform().localPosition();
  // The track is centred on x = 0. With a width of 400, progress 0 gives -200, 0.25 gives -100 and
  // 1 gives 200. Without a container the width is 0 and the marker sits at 0.
  local.x = p * w - 0.5f * w;
  marker->transform().setLocalPosition(local);
}

void InGameMenu::OnPlayerRank(const EventPayload* obj) {
  const std::int32_t rank = PayloadOf(obj).Get<std::int32_t>("playerRank");
  // Sets only the text; the label's visibility is not touched here.
  if (rankText) rankText->text = "#" + std::to_string(rank);
}

void InGameMenu::OnStateChanged(const EventPayload* obj) {
  if (PayloadOf(obj).Get<SessionState>("state") != SessionState::COUNTDOWN) return;
  if (rankText) rankText->gameObject().SetActive(false);
  if (!enemyMarker) return;
  const engine::Vec3 e = enemyMarker->transform().localPosition();
  // The same x that progress 0 gives. Both markers take the enemy marker's y and z, so the player
  // marker lines up with it, and without an enemy marker neither is moved.
  const engine::Vec3 start(-0.5f * TrackWidth(), e.y, e.z);
  enemyMarker->transform().setLocalPosition(start);
  if (playerMarker) playerMarker->transform().setLocalPosition(start);
}

void InGameMenu::OnDestroy() {
  Unsubscribe();
}

void InGameMenu::Unsubscribe() {
  if (!subscribed_) return;
  // Cleared before the loop, so a nested or later call returns at once.
  subscribed_ = false;
  for (const Subscription& s : kSubscriptions) {
    // The handler is rebuilt from the same object and method as in OnInit, which is how the bus
    // can match it to the one it holds.
    MiniBus::UnsubscribeFromEvent(s.event, GameEventHandler(this, s.handler));
  }
}
