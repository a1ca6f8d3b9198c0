/*
 * Does the work that belongs to each session state. A setState call leads through STATE_CHANGED on
 * the bus to OnStateChanged, which launches the player for PLAY, settles the level and shows the
 * end menu for END_ANIMATION, and for END records the result, saves and schedules the next game.
 * The home button takes the same route by setting END. The session record must exist before the
 * constructor runs, because the constructor sets the first state on it.
 */
#include "game/session/session_state_controller.h"

#include <algorithm>
#include <string>

#include "engine/platform/analytics.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/mini_bus.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/persistence/game_data_service.h"
#include "game/services/persistence/persistence.h"
#include "game/session/data/game_data.h"
#include "game/session/finish/level_end.h"
#include "game/session/main.h"
#include "game/session/session_menus.h"
#include "game/views/characters/player_view_controller.h"

SessionStateController::SessionStateController(GameData& gameData) : gameData(gameData) {
  MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED,
                            GameEventHandler(this, &SessionStateController::OnStateChanged));
  MiniBus::SubscribeToEvent(GameEvent::HOME_BUTTON_CLICK,
                            GameEventHandler(this, &SessionStateController::OnHomeButtonClick));
  Dbg::Log(this, "Initialize SessionStateController ", LogColor::DEEP_SKY_BLUE);
  // Comes after the subscriptions, so this controller's own handler receives START as well.
  gameData.sessionData()->setState(SessionState::START);
}

void SessionStateController::Destroy() {
  // Built from the same object and method as in the constructor, so that it names the same
  // subscription; left in place, the bus would keep calling a controller that is gone.
  MiniBus::UnsubscribeFromEvent(GameEvent::STATE_CHANGED,
                                GameEventHandler(this, &SessionStateController::OnStateChanged));
  MiniBus::UnsubscribeFromEvent(GameEvent::HOME_BUTTON_CLICK,
                                GameEventHandler(this, &SessionStateController::OnHomeButtonClick));
}

void SessionStateController::OnHomeButtonClick(const EventPayload* /*data*/) {
  if (SessionData* session = gameData.sessionData()) session->setState(SessionState::END);
}

void SessionStateController::OnStateChanged(const EventPayload* obj) {
  // Left unset on purpose: it is read only after TryGet has succeeded, and the handler returns
  // otherwise.
  SessionState state;
  if (!obj || !obj->TryGet("state", state)) {
    Dbg::LogError(this, "STATE_CHANGED without a session state: ignored");
    return;
  }
  // A later handler of a publication that ended the session still reaches this one.
  SessionData* session = gameData.sessionData();
  if (!session) return;
  Dbg::Log(this, "State changed => " + ToString(state), LogColor::CYAN);
  switch (state) {
    case SessionState::START:
      engine::platform::Analytics::LevelStart(std::to_string(gameData.playerData()->level()));
      break;
    case SessionState::COUNTDOWN:
      break;
    case SessionState::PLAY:
      EnterPlay();
      break;
    case SessionState::END_ANIMATION:
      session->isSessionOver = true;
      LevelEnd::Settle(gameData);
      SessionMenus::Present(SessionMenu::EndGameMenu);
      break;
    case SessionState::END:
      End();
      break;
  }
}

// Relies on OnStateChanged having checked that the session exists. Without a player the session
// still becomes playable, but nothing is launched.
void SessionStateController::EnterPlay() {
  SessionData& session = *gameData.sessionData();
  session.isPlayable = true;
  PlayerViewController* player = session.player;
  if (!player) {
    Dbg::LogWarning(this, "PLAY without a player: nothing jumps");
    return;
  }
  const float jumpVel = gameData.configData()->jumpVel;
  // Equal shares up and forward send the player off at 45 degrees; there is no sideways part.
  player->agent().velocity = engine::Vec3(0.0f, jumpVel / kJumpShare, jumpVel / kJumpShare);
  player->ChangeState(CharacterState::Jumping);
}

void SessionStateController::End() {
  SessionData& session = *gameData.sessionData();
  PlayerData& player = *gameData.playerData();
  // A copy taken before the level can advance, so the report below names the level just played
  // even after a win.
  const std::int32_t level = player.level();

  if (level == 1) {
    auto& persistence = ServiceLocator::GetService<Persistence>();
    // The clamp repairs a stored count that is out of range and leaves room for the increment: -3
    // is taken as 0 and saved as 1, and a full count stays at kMaxCount.
    const std::int32_t attempts =
        std::clamp(persistence.Get("levelAttempts1", 0), 0, PlayerData::kMaxCount - 1);
    persistence.Set("levelAttempts1", attempts + 1, true);
  }

  // The score is the size of the player's crowd at the end, or 0 when there is no player.
  const std::int64_t score =
      session.player ? static_cast<std::int64_t>(session.player->clones.size()) : 0;
  engine::platform::Analytics::LevelEnd(std::to_string(level), score, session.isLevelCompleted);

  if (session.isLevelCompleted) player.setLevel(PlayerData::NextLevel(level));

  // Saved here too, not only on pause and on exit: a crash or a kill after a won level must
  // not lose it.
  ServiceLocator::GetService<GameDataService>().SaveGame(gameData);

  Main* main = Main::Instance();
  // Whatever is needed from the session has been read by now; the references taken above must not
  // be used after this call.
  if (main) main->EndGame();

  // The action looks Main up when it runs: nothing of this (ended) session is touched then.
  ServiceLocator::GetService<Mono>().DelayedCallByFrame(kFramesBetweenSessions, [] {
    SessionMenus::Present(SessionMenu::MainMenu);
    if (Main* current = Main::Instance()) current->Play();
  });
}
