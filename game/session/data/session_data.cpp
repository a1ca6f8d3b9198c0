#include "game/session/data/session_data.h"

#include "game/services/core/event_payload.h"
#include "game/services/core/mini_bus.h"

// Handlers run synchronously and may end the session from inside the publication, so nothing
// here touches the record after publishing.
void SessionData::setState(SessionState value) {
  State = value;
  EventPayload data;
  data.Set("state", State);
  MiniBus::PublishGameEvent(GameEvent::STATE_CHANGED, &data);
}

void SessionData::setFeverMeter(float value) {
  FeverMeter = value;
  EventPayload data;
  data.Set("fever", FeverMeter);
  MiniBus::PublishGameEvent(GameEvent::FEVER_UPDATED, &data);
}
