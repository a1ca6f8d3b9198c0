/*
 * Drives a button and plain event handlers with simulated fingers and checks who hears what.
 * Finger calls queue input and Step lets the UI handle it, so assertions about touches come after
 * a Step; named taps act at once. A press that lands on a UI graphic belongs to the UI until its
 * release, while other presses reach the game's own finger listeners. The fixture counts both
 * sides, button clicks and game downs and ups, and most tests compare these counters or the event
 * list kept by a probe component.
 */
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Records the pointer events it hears.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IDragHandler {
 public:
  std::vector<std::string> events;
  std::vector<Vec2> drags;
  void OnPointerDown(engine::PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { events.push_back("click"); }
  void OnDrag(engine::PointerEventData& e) override {
    events.push_back("drag");
    // Keeps the movement that came with this one drag event, so a test can check that deltas count
    // from the previous position and not from the press.
    drags.push_back(e.delta);
  }
};

class PointerTest : public UiTest {
 protected:
  // Also called by the table test before each case, so the counters are zeroed here and not only
  // in their initialisers.
  void SetUp() override {
    UiTest::SetUp();
    clicks = 0;
    gameDowns = gameUps = 0;
    canvas = MakeCanvas();
    button = MakeButton("Play", &canvas->transform(), {540, 500}, {300, 120}, &clicks);
    // The game side listens globally. A repeated SetUp adds these listeners again, so the expected
    // count of 1 in a later case holds only because the base SetUp starts the input over.
    engine::Input::AddListener(
        engine::FingerPhase::Down,
        engine::Input::FingerListener::Lambda([this](const engine::Finger&) { ++gameDowns; }));
    engine::Input::AddListener(
        engine::FingerPhase::Up,
        engine::Input::FingerListener::Lambda([this](const engine::Finger&) { ++gameUps; }));
  }
  engine::Canvas* canvas = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0, gameDowns = 0, gameUps = 0;
};

// The button is 300 by 120 around 540, 500, so it spans 390 to 690 across and 440 to 560 up. The
// second point, 650, 540, is still inside; the third is far above.
const Vec2 kOnButton{540, 500};
const Vec2 kAlsoOnButton{650, 540};
const Vec2 kOffButton{540, 1500};

TEST_F(PointerTest, ClickNeedsPressAndReleaseOverTheButton) {
  enum Kind { D, M, U };
  struct Event {
    Kind kind;
    Vec2 at;
  };
  // gameDowns doubles as the expected number of game ups, because a release goes to the same side
  // as its press.
  struct Case {
    const char* name;
    bool interactable;
    std::vector<Event> events;
    int clicks, gameDowns;
  };
  const std::vector<Case> cases = {
      {"release inside", true, {{D, kOnButton}, {U, kOnButton}}, 1, 0},
      {"moved but still inside",
       true,
       {{D, kOnButton}, {M, kAlsoOnButton}, {U, kAlsoOnButton}},
       1,
       0},
      {"release outside", true, {{D, kOnButton}, {M, kOffButton}, {U, kOffButton}}, 0, 0},
      {"out and back in",
       true,
       {{D, kOnButton}, {M, kOffButton}, {M, kOnButton}, {U, kOnButton}},
       1,
       0},
      {"pressed elsewhere", true, {{D, kOffButton}, {M, kOnButton}, {U, kOnButton}}, 0, 1},
      {"not interactable", false, {{D, kOnButton}, {U, kOnButton}}, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    button->interactable = c.interactable;
    // One Step per event, so that the UI sees press, move and release one after the other and not
    // merged into a single frame.
    for (const Event& e : c.events) {
      if (e.kind == D) FingerDown(e.at);
      if (e.kind == M) FingerMove(e.at);
      if (e.kind == U) FingerUp(e.at);
      Step();
    }
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(gameDowns, c.gameDowns) << c.name;
    // In "release outside" the finger lifts over empty space, yet the game hears no up, since it
    // never heard the down.
    EXPECT_EQ(gameUps, c.gameDowns) << c.name;
  }
}

TEST_F(PointerTest, PressedLookWhileHeldOverTheButton) {
  engine::Graphic* image = button->targetGraphic;
  ASSERT_EQ(image, button->GetComponent<engine::Image>());
  Step();
  EXPECT_EQ(image->transitionTint(), button->colors.normalColor);
  FingerDown(kOnButton);
  Step();
  EXPECT_EQ(button->currentSelectionState(), engine::Button::SelectionState::Pressed);
  // One Step is enough to reach the exact pressed colour; there is no gradual fade to wait for.
  EXPECT_EQ(image->transitionTint(), button->colors.pressedColor);
  FingerMove(kOffButton);
  Step();
  // The finger is still held here. Leaving the button is what drops the pressed look, not the
  // release.
  EXPECT_EQ(image->transitionTint(), button->colors.normalColor);
  FingerUp(kOffButton);
  Step();
  button->interactable = false;
  Step();
  EXPECT_EQ(image->transitionTint(), button->colors.disabledColor);
  // The tint reaches the drawn colour.
  const engine::UiDrawList& list = engine::UiSystem::BuildDrawList();
  ASSERT_FALSE(list.vertices.empty());
  // The first vertex belongs to the button's image, the first graphic drawn on this canvas.
  EXPECT_EQ(list.vertices.front().color, button->colors.disabledColor);
}

TEST_F(PointerTest, HandlersUpTheHierarchyHearPressesDragsAndReleases) {
  engine::Image* pad = MakeImage("Pad", &canvas->transform(), {540, 1200}, {400, 400});
  auto* probe = pad->gameObject().AddComponent<PointerProbe>();
  // A child graphic without handlers passes its presses up to the pad.
  MakeImage("Knob", &pad->transform(), {200, 200}, {50, 50});
  // The knob's position counts from the pad's lower left corner at 340, 1000, so its centre is
  // 540, 1200 and it is the knob that this press hits.
  FingerDown({540, 1200});
  Step();
  FingerMove({550, 1200});
  Step();
  Step();  // no movement: no drag
  FingerMove({570, 1190});
  Step();
  FingerUp({900, 1800});  // released off the pad: up but no click
  Step();
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  // 540 to 550 gives 10, 0, and 550, 1200 to 570, 1190 gives 20, -10. The jump that comes with the
  // release adds no drag.
  EXPECT_EQ(probe->drags, (std::vector<Vec2>{{10, 0}, {20, -10}}));
  EXPECT_EQ(gameDowns, 0);

  probe->events.clear();
  FingerDown({540, 1200});
  Step();
  FingerUp({545, 1205});
  Step();
  // The 5 unit shift arrives with the release, so it is no drag and the press still counts as a
  // click. The up comes before the click.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerTest, PressesOffTheUiReachTheGame) {
  // A see-through group lets presses through to the game.
  auto* group = button->gameObject().AddComponent<engine::CanvasGroup>();
  // The button's image is still drawn but no longer catches the press, so the down and the up both
  // go to the game.
  group->blocksRaycasts = false;
  FingerDown(kOnButton);
  Step();
  FingerUp(kOnButton);
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(gameDowns, 1);
  EXPECT_EQ(gameUps, 1);
  // Destroying the pressed button mid-press is harmless.
  group->blocksRaycasts = true;
  FingerDown(kOnButton);
  Step();
  // The UI still remembers the pressed button when its object goes away and must cope with the
  // release that follows. Do not use the button pointer after this line.
  engine::GameObject::Destroy(&button->gameObject());
  FingerUp(kOnButton);
  Step();
  EXPECT_EQ(clicks, 0);
  // Still 1 from the first half: the second press was caught by the button before it was
  // destroyed.
  EXPECT_EQ(gameDowns, 1);
}

TEST_F(PointerTest, NamedTapsClickActiveInteractableButtons) {
  EXPECT_TRUE(engine::UiSystem::TapObject("Play"));
  // The tap runs the click listeners before it returns, so no Step is needed here.
  EXPECT_EQ(clicks, 1);
  // Through the input module, as a scripted run does.
  engine::InputScriptEntry tap;
  tap.type = engine::InputScriptEntry::Type::Button;
  tap.name = "Play";
  // An injected entry waits in the input queue; the click happens in the next Step.
  engine::Input::Inject(tap);
  Step();
  EXPECT_EQ(clicks, 2);

  engine::LogCapture log;
  EXPECT_FALSE(engine::UiSystem::TapObject("Missing"));
  EXPECT_TRUE(log.Contains("no active UI object named \"Missing\""));
  button->interactable = false;
  EXPECT_FALSE(engine::UiSystem::TapObject("Play"));
  EXPECT_TRUE(log.Contains("\"Play\" is not interactable"));
  button->interactable = true;
  button->gameObject().SetActive(false);
  EXPECT_FALSE(engine::UiSystem::TapObject("Play"));
  // Neither refused tap, on a disabled button or on an inactive one, ran the listeners.
  EXPECT_EQ(clicks, 2);

  // Of two objects with the name, the interactable one is tapped; plain handlers count too.
  button->gameObject().SetActive(true);
  button->interactable = false;
  int otherClicks = 0;
  // The first "Play" was made earlier and is not interactable, so the lookup has to go past it to
  // this one.
  MakeButton("Play", &canvas->transform(), {100, 100}, {50, 50}, &otherClicks);
  engine::Image* handlerOnly = MakeImage("Handler", &canvas->transform(), {900, 900}, {50, 50});
  auto* probe = handlerOnly->gameObject().AddComponent<PointerProbe>();
  EXPECT_TRUE(engine::UiSystem::TapObject("Play"));
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(engine::UiSystem::TapObject("Handler"));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up", "click"}));
  // Named taps go straight to the UI object and do not show up as game presses.
  EXPECT_EQ(gameDowns, 0);
}

TEST_F(PointerTest, ClickListenersAddRemoveAndChangeDuringAPass) {
  struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
  } a, b;
  // Drops the counter the fixture attached, so that the listener count below covers only what this
  // test adds.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(engine::Action(&a, &Counter::Hit));
  button->onClick.AddListener(engine::Action(&a, &Counter::Hit));  // kept once
  // A listener that removes another one affects only the next click.
  button->onClick.AddListener(engine::Action::Lambda(
      [&] { button->onClick.RemoveListener(engine::Action(&b, &Counter::Hit)); }));
  // Added after the remover on purpose: when the first click runs the remover, this listener has
  // yet to be called in the same pass.
  button->onClick.AddListener(engine::Action(&b, &Counter::Hit));
  // The counter of a once, the remover and the counter of b; the second add of a was ignored
  // because it has the same object and method.
  EXPECT_EQ(button->onClick.listenerCount(), 3u);
  EXPECT_TRUE(engine::UiSystem::TapObject("Play"));
  EXPECT_EQ(a.hits, 1);
  // Removed during this pass but still called, because a pass runs the listeners it started with.
  // The next tap leaves this count at 1.
  EXPECT_EQ(b.hits, 1);
  EXPECT_TRUE(engine::UiSystem::TapObject("Play"));
  EXPECT_EQ(a.hits, 2);
  EXPECT_EQ(b.hits, 1);
}

}  // namespace
}  // namespace uitest
