#pragma once
#include <cstddef>

#include "engine/core/callback.h"
#include "game/services/core/event_payload.h"
#include "game/services/core/game_event.h"

// A handler receives the publisher's payload, or null when the publisher sent none (which is
// not the same as an empty payload).
using GameEventHandler = engine::Callback<void(const EventPayload*)>;

// Class-wide publish/subscribe bus. Publication is synchronous; handlers run in the order of
// subscription over a copy of the list, so (un)subscriptions made by a handler take effect at
// the next publication. A handler removed during a publication is still called by it if it
// had not been reached: owners must outlive a publication in which they unsubscribe.
class MiniBus {
 public:
  MiniBus() = delete;

  // No duplicate test: a handler subscribed twice is called twice.
  static void SubscribeToEvent(GameEvent e, const GameEventHandler& action);
  // Removes the first handler equal to `action` (same target and method), if any.
  static void UnsubscribeFromEvent(GameEvent e, const GameEventHandler& action);

  static void PublishGameEvent(GameEvent e, const EventPayload* data = nullptr);
  static void PublishGameEvent(GameEvent e, const EventPayload& data) {
    PublishGameEvent(e, &data);
  }

  static std::size_t HandlerCount(GameEvent e);
  // Handlers over every event: flat from one session to the next unless a listener leaks.
  static std::size_t TotalHandlerCount();
  // Forgets every subscription; for tests, which share one process.
  static void Clear();
};
