#include "app/game_registration.h"

#include <string>

#include "engine/core/runtime.h"
#include "game/debug/autoplay/autoplay_bot.h"
#include "game/menus/menu_manager.h"
#include "game/services/core/mini_bus.h"
#include "game/services/pool/object_pool.h"
#include "game/session/boot/game_boot.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace app {
namespace {

// The outcome is reported once, on the frame the session enters END_ANIMATION.
struct TraceMemory {
  const SessionData* session = nullptr;
  bool reported = false;
};
TraceMemory& Memory() {
  static TraceMemory memory;
  return memory;
}

void FillTrace(TraceFrame& frame) {
  Main* main = Main::Instance();
  if (!main) return;
  GameData& data = main->GetGameData();
  if (const PlayerData* player = data.playerData()) {
    frame.level = player->level();
    frame.progress = player->levelProgress();
    frame.extra["coins"] = player->softCurrency();
  }
  frame.menu = MenuManager::TopMenuName();
  // For long runs: both stay flat once the first levels have warmed the pool up.
  const ObjectPool& pool = ObjectPool::GetInstance();
  frame.extra["pool"] = {{"made", pool.CopiesMade()}, {"idle", pool.IdleCopies()}};
  frame.extra["listeners"] = MiniBus::TotalHandlerCount();
  const SessionData* session = data.sessionData();
  TraceMemory& memory = Memory();
  if (session != memory.session) {
    memory.session = session;
    memory.reported = false;
  }
  if (!session) return;
  frame.state = ToString(session->state());
  if (const PlayerViewController* p = session->player) {
    frame.player.state = ToString(p->GetCharacterState());
    frame.player.pos = p->transform().position();
    frame.player.vel = p->agent().velocity;
  }
  for (const CharacterViewController* c : session->characters) {
    frame.crowds.push_back(c ? static_cast<int>(c->clones.size()) : 0);
  }
  if (session->state() == SessionState::END_ANIMATION && !memory.reported) {
    memory.reported = true;
    frame.outcome = session->isLevelCompleted ? "win" : "lose";
    frame.extra["reason"] = session->endReason;
    frame.extra["coinsEarned"] = session->coinsEarned;
    frame.extra["boardPrize"] = session->boardPrize;
  }
}

}  // namespace

// The one place where the game is wired to the app.
void RegisterGame(GameHooks& hooks) {
  hooks.startup = [](const Options& options) -> std::string {
    if (!options.scene.empty() && options.scene != "Game")
      return GameBoot::StartScene(options.scene);
    if (!GameBoot::Start(options.level.value_or(0))) {
      return std::string("the game scene \"") + GameBoot::kScenePath + "\" could not be built";
    }
    return {};
  };
  hooks.trace = FillTrace;
  hooks.autoplay = [] { AutoplayBot::Launch(); };
  hooks.idle = [] {
    Main* main = Main::Instance();
    const SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
    return session && session->isPaused;
  };
  // Tear the scene down while every service still exists: Main saves the player record as
  // it is destroyed.
  hooks.shutdown = [] { engine::Runtime::Get().Reset(); };
}

}  // namespace app
