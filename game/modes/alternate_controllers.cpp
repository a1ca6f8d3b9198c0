/*
 * Maps controller class names to functions that construct them, in one table behind listing,
 * lookup and creation. Create builds a controller at once, while Install turns names into
 * factories and hands them to SessionController for later sessions. A further controller needs its
 * include and one table row to be known everywhere here.
 */
#include "game/modes/alternate_controllers.h"

#include <functional>
#include <utility>

#include "game/modes/battle_controller.h"
#include "game/modes/collision_controller.h"
#include "game/modes/endboard_controller.h"
#include "game/modes/enemy_controller.h"
#include "game/modes/fever_mode_controller.h"
#include "game/modes/player_flock_controller.h"
#include "game/modes/power_up_mode_controller.h"
#include "game/modes/slide_input_controller.h"
#include "game/modes/time_scale_controller.h"
#include "game/session/session_controller.h"

namespace {

// A plain function pointer is enough, since Make captures nothing and has the same signature for
// every class.
struct Entry {
  std::string name;
  std::unique_ptr<IController> (*make)(GameData&);
};

// The class must derive from IController and be constructible from a GameData&.
template <class C>
std::unique_ptr<IController> Make(GameData& gameData) {
  return std::make_unique<C>(gameData);
}

const std::vector<Entry>& Entries() {
  // Built on first use and not changed afterwards, so the pointers that Find hands out stay valid.
  static const std::vector<Entry> entries = {
      {"FeverModeController", &Make<FeverModeController>},
      {"PowerUpModeController", &Make<PowerUpModeController>},
      {"TimeScaleController", &Make<TimeScaleController>},
      {"SlideInputController", &Make<SlideInputController>},
      {"BattleController", &Make<BattleController>},
      {"EnemyController", &Make<EnemyController>},
      {"CollisionController", &Make<CollisionController>},
      {"PlayerFlockController", &Make<PlayerFlockController>},
      {"EndboardController", &Make<EndboardController>},
  };
  return entries;
}

const Entry* Find(std::string_view name) {
  for (const Entry& e : Entries()) {
    // An exact, case-sensitive match.
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& AlternateControllers::Names() {
  // Copied once from the table, so the names and their order can't drift from what Find accepts.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

bool AlternateControllers::IsKnown(std::string_view name) {
  return Find(name) != nullptr;
}

std::unique_ptr<IController> AlternateControllers::Create(std::string_view name,
                                                          GameData& gameData) {
  const Entry* e = Find(name);
  return e ? e->make(gameData) : nullptr;
}

bool AlternateControllers::Install(const std::vector<std::string>& names, std::string& error) {
  // Factories gather locally and are handed over after the loop, so an unknown name in last place
  // still leaves the earlier installation untouched. A name given twice yields two factories, and
  // an empty list hands over none, just as Uninstall does.
  std::vector<SessionController::ControllerFactory> factories;
  for (const std::string& name : names) {
    const Entry* e = Find(name);
    if (!e) {
      error = "unknown controller \"" + name + "\"; known controllers:";
      for (const std::string& known : Names()) error += " " + known;
      return false;
    }
    factories.emplace_back(e->make);
  }
  SessionController::SetExtraControllers(std::move(factories));
  return true;
}

void AlternateControllers::Uninstall() {
  SessionController::SetExtraControllers({});
}
