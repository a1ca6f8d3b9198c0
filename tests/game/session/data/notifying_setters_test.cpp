/*
 * Checks that the data records publish on the bus when they are assigned through a setter, that
 * the value is stored before handlers run, and that a plain field write stays silent. Small local
 * structs subscribe as handlers, the test assigns, and what they collected is compared afterwards.
 * The bus is static and shared by the tests, and its handlers refer to objects local to one test,
 * so it is cleared around each of them. The last test lets a handler free the very record whose
 * setter is still running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/core/event_payload.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

namespace {
// Records each publication together with what the record held while the handler ran.
struct Recorder {
  struct Seen {
    GameEvent event;
    bool hadPayload;
    EventPayload payload;
    std::string stored;
  };
  void Subscribe(GameEvent e) {
    events.push_back(e);
    MiniBus::SubscribeToEvent(e, GameEventHandler(this, &Recorder::On));
  }
  void On(const EventPayload* data) {
    // Runs inside the publication, so readBack() shows what the record holds at that moment and
    // not after the setter returns. A null payload is kept as an empty one with hadPayload false.
    seen.push_back({current, data != nullptr, data ? *data : EventPayload{}, readBack()});
  }
  std::vector<GameEvent> events;
  // The handler receives a payload but no event, so the test fills this in before it assigns.
  GameEvent current{};
  std::function<std::string()> readBack;
  std::vector<Seen> seen;
};

class NotifyingSetterTest : public ::testing::Test {
 protected:
  void SetUp() override { MiniBus::Clear(); }
  // Handlers left on the bus would point at locals of a test body that has already returned.
  void TearDown() override { MiniBus::Clear(); }
};

// Publishes on every assignment, also of the current value, after storing it.
struct Case {
  const char* name;
  GameEvent event;
  std::function<void()> assign;  // assigns the same value each time
  std::function<std::string()> stored;
  EventPayload expected;
};
}  // namespace

TEST_F(NotifyingSetterTest, EverySetterPublishesItsPayloadOnEveryAssignment) {
  // The lambdas in the table capture both records by reference, so the records are declared first
  // and outlive it.
  PlayerData player;
  SessionData session;
  // Progress 0 and state START are what new records already hold, so for these two even the first
  // assignment changes nothing and must still publish.
  const std::vector<Case> cases = {
      {"level", GameEvent::UPDATE_LEVEL, [&] { player.setLevel(7); },
       [&] { return std::to_string(player.level()); }, EventPayload{{"level", 7}}},
      {"levelProgress", GameEvent::UPDATE_PROGRESS, [&] { player.setLevelProgress(0.0f); },
       [&] { return std::to_string(player.levelProgress()); },
       EventPayload{{"progress", 0.0f}, {"type", GameElementType::PLAYER}}},
      {"softCurrency", GameEvent::UPDATE_SOFTCURRENCY, [&] { player.setSoftCurrency(-3); },
       [&] { return std::to_string(player.softCurrency()); }, EventPayload{{"softCurrency", -3}}},
      {"state", GameEvent::STATE_CHANGED, [&] { session.setState(SessionState::START); },
       [&] { return ToString(session.state()); }, EventPayload{{"state", SessionState::START}}},
      {"feverMeter", GameEvent::FEVER_UPDATED, [&] { session.setFeverMeter(0.75f); },
       [&] { return std::to_string(session.feverMeter()); }, EventPayload{{"fever", 0.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder of the previous case is gone by now; its subscriptions must go too before
    // anything is published.
    MiniBus::Clear();
    Recorder rec;
    // Listening to each event value from 0 up to this one makes a stray publication under another
    // event show up as a third entry.
    for (int e = 0; e <= static_cast<int>(GameEvent::RESUME_BUTTON_CLICK); ++e) {
      rec.Subscribe(static_cast<GameEvent>(e));
    }
    rec.current = c.event;
    // Must be set before the first assignment: calling an empty std::function throws.
    rec.readBack = c.stored;
    c.assign();
    c.assign();
    ASSERT_EQ(rec.seen.size(), 2u) << "one publication per assignment, of this event only";
    const std::string after = c.stored();
    for (const auto& s : rec.seen) {
      EXPECT_TRUE(s.hadPayload);
      EXPECT_EQ(s.payload, c.expected);
      EXPECT_EQ(s.stored, after) << "handlers must see the stored value";
    }
  }
}

TEST_F(NotifyingSetterTest, ProgressIsAlwaysReportedForThePlayer) {
  PlayerData player;
  std::vector<std::pair<float, GameElementType>> seen;
  struct Sink {
    std::vector<std::pair<float, GameElementType>>* out;
    void On(const EventPayload* d) {
      out->emplace_back(d->Get<float>("progress"), d->Get<GameElementType>("type"));
    }
  } sink{&seen};
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS, GameEventHandler(&sink, &Sink::On));
  // The negative value must come through as it is; the setter does not clamp progress to 0..1.
  for (float v : {0.0f, 0.5f, 1.0f, -2.0f}) player.setLevelProgress(v);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].first, 0.5f);
  EXPECT_EQ(seen[3].first, -2.0f);
  for (const auto& [value, type] : seen) EXPECT_EQ(type, GameElementType::PLAYER);
}

TEST_F(NotifyingSetterTest, PlainFieldsDoNotNotify) {
  PlayerData player;
  int published = 0;
  struct Count {
    int* n;
    void On(const EventPayload*) { ++*n; }
  } count{&published};
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_LEVEL, GameEventHandler(&count, &Count::On));
  // Writes the public field that level() reads, going round the setter and its publication.
  player.Level = 5;
  EXPECT_EQ(player.level(), 5);
  EXPECT_EQ(published, 0);
}

// The session may end (and its record be freed) from inside a state publication; the setter
// must not touch the record afterwards. Under AddressSanitizer a use after free fails here.
TEST_F(NotifyingSetterTest, HandlerMayDropTheSessionRecordDuringPublication) {
  GameData gameData;
  gameData.setSessionData(std::make_unique<SessionData>());
  struct Ender {
    GameData* data;
    void On(const EventPayload* d) {
      // Reads the state from the payload, so it needs nothing from the record it is about to drop.
      if (d->Get<SessionState>("state") == SessionState::END) data->setSessionData(nullptr);
    }
  } ender{&gameData};
  int later = 0;
  struct Later {
    int* n;
    void On(const EventPayload* d) {
      EXPECT_EQ(d->Get<SessionState>("state"), SessionState::END);
      ++*n;
    }
  } tail{&later};
  MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED, GameEventHandler(&ender, &Ender::On));
  MiniBus::SubscribeToEvent(GameEvent::STATE_CHANGED, GameEventHandler(&tail, &Later::On));
  gameData.sessionData()->setState(SessionState::END);
  EXPECT_EQ(gameData.sessionData(), nullptr);
  // The count shows that the publication still reaches this handler although the record is dropped
  // in the course of it.
  EXPECT_EQ(later, 1);
}
