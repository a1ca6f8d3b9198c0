#include "game/services/core/mini_bus.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/list_snapshots.h"
#include "engine/core/log.h"

namespace {
// A list is created on first subscription and never removed.
std::map<GameEvent, std::vector<GameEventHandler>>& GameEvents() {
  // Never destroyed: components unsubscribe in their destructors, which may run during
  // static destruction at exit.
  static auto& gameEvents = *new std::map<GameEvent, std::vector<GameEventHandler>>();
  return gameEvents;
}
}  // namespace

void MiniBus::SubscribeToEvent(GameEvent e, const GameEventHandler& action) {
  // An empty handler would throw in the middle of every later publication.
  if (!action) {
    engine::Log::Warning("MiniBus: ignored an empty handler for " + ToString(e));
    return;
  }
  GameEvents()[e].push_back(action);
}

void MiniBus::UnsubscribeFromEvent(GameEvent e, const GameEventHandler& action) {
  auto& events = GameEvents();
  const auto list = events.find(e);
  if (list == events.end()) return;
  auto& handlers = list->second;
  const auto it = std::find(handlers.begin(), handlers.end(), action);
  if (it != handlers.end()) handlers.erase(it);
}

void MiniBus::PublishGameEvent(GameEvent e, const EventPayload* data) {
  auto& events = GameEvents();
  const auto list = events.find(e);
  if (list == events.end()) return;
  // Never destroyed, like the lists.
  static auto& passes = *new engine::ListSnapshots<GameEventHandler>();
  const auto handlers = passes.Take(list->second);
  for (const GameEventHandler& handler : handlers.items()) handler(data);
}

std::size_t MiniBus::HandlerCount(GameEvent e) {
  auto& events = GameEvents();
  const auto list = events.find(e);
  return list == events.end() ? 0 : list->second.size();
}

std::size_t MiniBus::TotalHandlerCount() {
  std::size_t total = 0;
  for (const auto& [event, handlers] : GameEvents()) total += handlers.size();
  return total;
}

void MiniBus::Clear() {
  GameEvents().clear();
}
