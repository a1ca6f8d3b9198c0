/*
 * Tests MiniBus, which keeps a list of handlers for each game event and calls them in subscription
 * order, and EventPayload, the typed key and value set handed to them. Handlers note their name in
 * a shared journal, so the order of calls across several of them can be compared as one list. The
 * payload reaches each handler as a pointer that is null when the publisher gives none. The bus is
 * static, so subscriptions last until they are removed or Clear is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/services/core/event_payload.h"
#include "game/services/core/mini_bus.h"
#include "service_core_fixture.h"

namespace {
using Journal = std::vector<std::string>;

// Records each call in two ways: the name goes to the shared journal to show order, and the
// payload pointer goes to seen to show identity.
struct Handler {
  Handler(Journal* j, std::string id) : journal(j), name(std::move(id)) {}
  void On(const EventPayload* data) {
    seen.push_back(data);
    journal->push_back(name);
    if (then) then();
  }
  // Builds a new callback on every call. Unsubscribing with one still works because callbacks
  // match by target object and method.
  GameEventHandler handler() { return GameEventHandler(this, &Handler::On); }
  Journal* journal;
  std::string name;
  std::vector<const EventPayload*> seen;
  // Optional action run after the call is recorded, which lets a test change subscriptions or
  // publish again in the middle of a publication.
  std::function<void()> then;
};

// Stands in for the session's resume handler: it reads the flag it expects.
struct PauseToggle {
  // Needs a payload with a bool under this key: Get throws if the key is absent, and the pointer
  // must not be null.
  void OnResumeButtonClick(const EventPayload* data) { paused = data->Get<bool>("pause"); }
  bool paused = false;
};

// The event used by default; UPDATE_BOOST serves as the one nobody has subscribed to.
constexpr GameEvent kEvent = GameEvent::UPDATE_LEVEL;
}  // namespace

using MiniBusTest = ServiceCoreTest;

TEST_F(MiniBusTest, HandlersShareThePayloadInSubscriptionOrder) {
  Handler a(&journal, "a"), b(&journal, "b");
  MiniBus::SubscribeToEvent(kEvent, a.handler());
  MiniBus::SubscribeToEvent(kEvent, b.handler());
  const EventPayload empty;
  MiniBus::PublishGameEvent(kEvent, empty);
  MiniBus::PublishGameEvent(kEvent);  // no payload at all
  EXPECT_EQ(journal, (Journal{"a", "b", "a", "b"}));
  // Comparing with the address of empty shows that handlers get the publisher's own object and not
  // a copy.
  EXPECT_EQ(a.seen, (std::vector<const EventPayload*>{&empty, nullptr}));
  EXPECT_EQ(b.seen, a.seen);

  // Other events are separate lists.
  MiniBus::PublishGameEvent(GameEvent::UPDATE_BOOST);
  EXPECT_EQ(journal.size(), 4u);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::UPDATE_BOOST), 0u);
}

TEST_F(MiniBusTest, DuplicateSubscriptionsAreCalledTwiceAndRemovedOneAtATime) {
  Handler a(&journal, "a"), other(&journal, "other");
  MiniBus::SubscribeToEvent(kEvent, a.handler());
  MiniBus::SubscribeToEvent(kEvent, a.handler());
  MiniBus::SubscribeToEvent(kEvent, other.handler());
  MiniBus::PublishGameEvent(kEvent);
  EXPECT_EQ(journal, (Journal{"a", "a", "other"}));

  journal.clear();
  // A fresh callback of the same target and method matches; another target does not.
  MiniBus::UnsubscribeFromEvent(kEvent, GameEventHandler(&a, &Handler::On));
  MiniBus::PublishGameEvent(kEvent);
  EXPECT_EQ(journal, (Journal{"a", "other"}));

  journal.clear();
  // One subscription of a is left, so the first call removes it and the second finds nothing,
  // which must be harmless.
  MiniBus::UnsubscribeFromEvent(kEvent, a.handler());
  MiniBus::UnsubscribeFromEvent(kEvent, a.handler());                   // gone already
  MiniBus::UnsubscribeFromEvent(GameEvent::UPDATE_BOOST, a.handler());  // no list
  MiniBus::PublishGameEvent(kEvent);
  EXPECT_EQ(journal, (Journal{"other"}));
}

TEST_F(MiniBusTest, ChangesMadeDuringAPublicationApplyToTheNextOne) {
  Handler first(&journal, "first"), second(&journal, "second"), added(&journal, "added");
  // While it is being called, the first handler removes the second and adds a new one.
  first.then = [&] {
    MiniBus::UnsubscribeFromEvent(kEvent, second.handler());
    MiniBus::SubscribeToEvent(kEvent, added.handler());
    first.then = nullptr;
  };
  MiniBus::SubscribeToEvent(kEvent, first.handler());
  MiniBus::SubscribeToEvent(kEvent, second.handler());
  MiniBus::PublishGameEvent(kEvent);
  // The running publication keeps the list it started with: the removed handler is still called,
  // and the added one has to wait.
  EXPECT_EQ(journal, (Journal{"first", "second"}));
  journal.clear();
  MiniBus::PublishGameEvent(kEvent);
  EXPECT_EQ(journal, (Journal{"first", "added"}));
}

TEST_F(MiniBusTest, NestedPublicationRunsToTheEndBeforeTheOuterContinues) {
  Handler outer(&journal, "outer"), tail(&journal, "tail"), inner(&journal, "inner");
  outer.then = [&] { MiniBus::PublishGameEvent(GameEvent::UPDATE_PROGRESS); };
  MiniBus::SubscribeToEvent(kEvent, outer.handler());
  MiniBus::SubscribeToEvent(kEvent, tail.handler());
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS, inner.handler());
  MiniBus::PublishGameEvent(kEvent);
  // If the nested event were queued instead of run at once, inner would come after tail.
  EXPECT_EQ(journal, (Journal{"outer", "inner", "tail"}));
}

TEST_F(MiniBusTest, ResumeAndHomeClicks) {
  PauseToggle session;
  MiniBus::SubscribeToEvent(GameEvent::RESUME_BUTTON_CLICK,
                            GameEventHandler(&session, &PauseToggle::OnResumeButtonClick));
  // The payload is a temporary that lives until this statement ends, so a handler may read it
  // during the call but must not keep the pointer for later use.
  MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK, EventPayload{{"pause", true}});
  EXPECT_TRUE(session.paused);
  MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK, EventPayload{{"pause", false}});
  EXPECT_FALSE(session.paused);
  // A payload without the key fails in the handler that reads it.
  EXPECT_THROW(MiniBus::PublishGameEvent(GameEvent::RESUME_BUTTON_CLICK, EventPayload{}),
               std::out_of_range);

  Handler home(&journal, "home");
  MiniBus::SubscribeToEvent(GameEvent::HOME_BUTTON_CLICK, home.handler());
  MiniBus::PublishGameEvent(GameEvent::HOME_BUTTON_CLICK, nullptr);
  // Passing nullptr explicitly reaches the handler just as publishing without a payload does.
  EXPECT_EQ(home.seen, (std::vector<const EventPayload*>{nullptr}));
}

TEST_F(MiniBusTest, EmptyHandlersAreRefused) {
  engine::LogCapture log;
  MiniBus::SubscribeToEvent(kEvent, GameEventHandler());
  EXPECT_EQ(MiniBus::HandlerCount(kEvent), 0u);
  // The refusal is logged with the event's name, so the faulty subscription can be traced.
  EXPECT_TRUE(log.Contains("UPDATE_LEVEL"));
  EXPECT_NO_THROW(MiniBus::PublishGameEvent(kEvent));
}

TEST_F(MiniBusTest, ClearForgetsEverySubscription) {
  Handler a(&journal, "a");
  MiniBus::SubscribeToEvent(kEvent, a.handler());
  MiniBus::Clear();
  MiniBus::PublishGameEvent(kEvent);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(MiniBus::HandlerCount(kEvent), 0u);
}

TEST(EventPayloadTest, ValuesKeepTheirTypes) {
  // The casts give enum values by number, so these checks do not depend on what the enumerators
  // are called.
  const auto state = static_cast<SessionState>(2);
  const auto type = static_cast<GameElementType>(1);
  EventPayload p{{"level", 3}, {"progress", 0.5f}, {"pause", true}};
  p.Set("state", state);
  p.Set("type", type);
  p.Set("level", std::int32_t{4});  // replaces

  // Three initial keys plus state and type make five; setting level again replaced its value and
  // added nothing.
  EXPECT_EQ(p.size(), 5u);
  EXPECT_EQ(p.Get<std::int32_t>("level"), 4);
  EXPECT_EQ(p.Get<float>("progress"), 0.5f);
  EXPECT_TRUE(p.Get<bool>("pause"));
  EXPECT_EQ(p.Get<SessionState>("state"), state);
  EXPECT_EQ(p.Get<GameElementType>("type"), type);

  // Same number, different types: none reads as another.
  EXPECT_THROW(p.Get<float>("level"), std::invalid_argument);
  EXPECT_THROW(p.Get<bool>("level"), std::invalid_argument);
  EXPECT_THROW(p.Get<std::int32_t>("state"), std::invalid_argument);
  EXPECT_THROW(p.Get<SessionState>("type"), std::invalid_argument);
  EXPECT_THROW(p.Get<std::int32_t>("missing"), std::out_of_range);

  std::int32_t level = 0;
  float untouched = -1.0f;
  EXPECT_TRUE(p.TryGet("level", level));
  EXPECT_EQ(level, 4);
  // TryGet reports a wrong type and a missing key in the same way, by returning false, and leaves
  // the output variable alone. The -1 would show any write.
  EXPECT_FALSE(p.TryGet("level", untouched));
  EXPECT_FALSE(p.TryGet("missing", untouched));
  EXPECT_EQ(untouched, -1.0f);
  EXPECT_TRUE(p.Holds<GameElementType>("type"));
  EXPECT_FALSE(p.Holds<std::int32_t>("type"));
  EXPECT_TRUE(p.Contains("pause"));
  EXPECT_FALSE(EventPayload{}.Contains("pause"));
}

TEST(EventPayloadTest, ErrorMessagesNameTheKeyAndTypes) {
  const EventPayload p{{"fever", 0.25f}};
  // Caught by hand because the message text is checked too. FAIL covers the case where nothing is
  // thrown.
  try {
    p.Get<std::int32_t>("fever");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "EventPayload: the value under the key \"fever\" is float, not int32");
  }
  try {
    // A missing key has its own exception type, and its message names only the key, as there is no
    // stored type to report.
    p.Get<float>("state");
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "EventPayload: no value under the key \"state\"");
  }
}
