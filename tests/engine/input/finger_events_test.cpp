/*
 * Feeds hand-made SDL events to the input system and compares what comes out: finger callbacks,
 * raw touches, mouse buttons and keys. Pointer and key events wait for the next Step, which
 * reports presses and releases in order of arrival and then one update for each finger still held.
 * FingerJournal records each callback as frame, phase, finger index and position. The expected
 * numbers fit a screen of 400 by 800 pixels with y counted from the bottom.
 */
#include <vector>

#include "engine/core/log.h"
#include "input_fixture.h"

using engine::FingerPhase;
using engine::Input;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(InputTest, TouchGivesDownThenOneUpdatePerFrameWhileHeldThenUp) {
  FingerJournal journal;
  journal.Listen();
  // Normalized top-left coordinates become pixels from the bottom-left.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  // Down and first update share frame 1. The position is 0.25 * 400 = 100 and (1 - 0.75) * 800 =
  // 200.
  Step();   // frame 1
  Step(2);  // frames 2, 3: held still
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Step();  // frame 4
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 7, 0.5f, 0.25f));
  // The release carries its own position and takes the place of that frame's update. Frame 6 shows
  // that nothing follows it.
  Step(2);  // frames 5, 6
  EXPECT_THAT(journal.lines,
              ElementsAre("1 down 0 100,200", "1 update 0 100,200", "2 update 0 100,200",
                          "3 update 0 100,200", "4 update 0 200,400", "5 up 0 200,600"));
  // The update after the motion knows where the finger was on the previous update.
  const engine::Finger& moved = journal.fingers[4];
  // Entry 4 is the update of frame 4. Its delta runs from the previous update, (200, 400) - (100,
  // 200) = (100, 200), while the start stays where the finger went down.
  EXPECT_EQ(moved.lastScreenPosition, engine::Vec2(100, 200));
  EXPECT_EQ(moved.startScreenPosition, engine::Vec2(100, 200));
  EXPECT_EQ(moved.screenDelta(), engine::Vec2(100, 200));
  EXPECT_FALSE(moved.isMouse);
  EXPECT_THAT(Input::fingers(), IsEmpty());
}

// Both events are handled in one step, so a tap shorter than a frame is still seen. No update
// comes, as the finger is no longer held when updates go out.
TEST_F(InputTest, PressAndReleaseWithinOneFrameGivesDownAndUpOnly) {
  FingerJournal journal;
  journal.Listen();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 1, 0.5f, 0.5f));
  Step(2);
  EXPECT_THAT(journal.lines, ElementsAre("1 down 0 200,400", "1 up 0 200,400"));
}

TEST_F(InputTest, MouseLeftButtonIsAFingerAndSyntheticEventsCountOnce) {
  FingerJournal journal;
  journal.Listen();
  // A real touch arrives with the mouse events SDL makes up from it: one press only.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  // SDL_TOUCH_MOUSEID marks mouse events made from a touch. If they counted, the press would be
  // reported twice and the motion could show up as a move to 10,770.
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_TOUCH_MOUSEID));
  Input::HandleSdlEvent(MouseMotion(10, 10, SDL_TOUCH_MOUSEID));
  Step();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 3, 0.5f, 0.5f));
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 200, 400, SDL_TOUCH_MOUSEID));
  Step();
  EXPECT_THAT(journal.lines,
              ElementsAre("1 down 0 200,400", "1 update 0 200,400", "2 up 0 200,400"));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  // A real mouse press with the touch SDL makes up from it: again one press, from the mouse.
  journal.lines.clear();
  journal.fingers.clear();
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30));
  // The same spot as the mouse press, 0.025 * 400 = 10 and 0.0375 * 800 = 30, but marked
  // SDL_MOUSE_TOUCHID and so skipped.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 0, 0.025f, 0.0375f, SDL_MOUSE_TOUCHID));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::HandleSdlEvent(MouseMotion(20, 40));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(20, 760));
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 20, 40));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_THAT(journal.lines, ElementsAre("3 down 0 10,770", "3 update 0 10,770",
                                         "4 update 0 20,760", "5 up 0 20,760"));
  EXPECT_TRUE(journal.fingers[0].isMouse);
  // The mouse is not a raw touch.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OtherMouseButtonsDoNotPress) {
  FingerJournal journal;
  journal.Listen();
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
  Step();
  // SDL numbers the right button 3; here it is 1, after 0 for left. It is reported as a button but
  // makes no finger.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_THAT(journal.lines, IsEmpty());
}

TEST_F(InputTest, MultiTouchOffTracksOnlyTheFirstFinger) {
  engine::Application::setMultiTouchEnabled(false);
  FingerJournal journal;
  journal.Listen();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 10, 0.25f, 0.5f));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 11, 0.75f, 0.5f));
  Step();
  // Finger 11 went down while 10 was held, so its motion must not disturb finger 10.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERMOTION, 11, 0.5f, 0.5f));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 10, 0.25f, 0.5f));
  Step();
  // The second finger stays ignored after the first lifts, until it presses anew.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERMOTION, 11, 0.5f, 0.25f));
  Step();
  // The release ends the ignored contact, and the press after it in the same frame starts a new
  // finger with index 0.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 11, 0.5f, 0.25f));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 11, 0.5f, 0.25f));
  Step();
  EXPECT_THAT(journal.lines, ElementsAre("1 down 0 100,400", "1 update 0 100,400", "2 up 0 100,400",
                                         "4 down 0 200,600", "4 update 0 200,600"));
}

TEST_F(InputTest, MultiTouchOnGivesEachFingerTheLowestFreeIndex) {
  FingerJournal journal;
  journal.Listen();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 10, 0.25f, 0.5f));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 11, 0.75f, 0.5f));
  Step();
  // Finger 10 gives up index 0 before 12 presses, so 12 takes it in the same frame while 11 keeps
  // 1. The order of these two events matters: pressed first, 12 would find 0 and 1 taken.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 10, 0.25f, 0.5f));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 12, 0.5f, 0.5f));
  Step();
  EXPECT_THAT(journal.lines,
              ElementsAre("1 down 0 100,400", "1 down 1 300,400", "1 update 0 100,400",
                          "1 update 1 300,400", "2 up 0 100,400", "2 down 0 200,400",
                          "2 update 0 200,400", "2 update 1 300,400"));
  ASSERT_EQ(Input::fingers().size(), 2u);
}

TEST_F(InputTest, RawTouchesReportTheirPhase) {
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERMOTION, 5, 0.75f, 0.5f));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vec2(100, 0));
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 5, 0.75f, 0.5f));
  Step();
  // An ended touch stays listed for one frame so that callers can see Ended; the next step drops
  // it.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, InterceptorClaimsPressesItAccepts) {
  FingerJournal journal;
  journal.Listen();
  std::vector<std::string> ui;
  // The answer to the down decides who owns the whole press. Once it is claimed, the interceptor
  // gets the updates and the up, and the listeners get nothing. Phases print as 0 for down, 1 for
  // update and 2 for up.
  Input::SetPointerInterceptor([&](FingerPhase phase, int finger, engine::Vec2 pos) {
    ui.push_back(std::to_string(static_cast<int>(phase)) + " " + std::to_string(finger));
    return pos.x < 100;  // a button along the left edge
  });
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 1, 0.125f, 0.5f));  // x = 50: on the button
  Step(2);
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 1, 0.125f, 0.5f));
  Step();
  EXPECT_THAT(ui, ElementsAre("0 0", "1 0", "1 0", "2 0"));
  EXPECT_THAT(journal.lines, IsEmpty());

  // A press elsewhere goes to the game; the interceptor is only asked about its start.
  ui.clear();
  // x is 200, so the interceptor declines and hears no more of this finger.
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
  Step();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERUP, 2, 0.5f, 0.5f));
  Step();
  EXPECT_THAT(ui, ElementsAre("0 0"));
  EXPECT_THAT(journal.lines,
              ElementsAre("4 down 0 200,400", "4 update 0 200,400", "5 up 0 200,400"));
}

TEST_F(InputTest, ListenersAreKeptOnceAndRemovedByAFreshCallback) {
  FingerJournal journal;
  journal.Listen();
  journal.Listen();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Step();
  EXPECT_EQ(journal.lines.size(), 2u);  // one down, one update
  // Built anew from the same object and method: removal goes by what the callback refers to, not
  // by a kept handle.
  Input::RemoveListener(FingerPhase::Update, {&journal, &FingerJournal::Update});
  Step();
  EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(InputTest, KeysReportHeldDownAndUpFrames) {
  Input::HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
  Step();
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey("Space"));
  EXPECT_TRUE(Input::GetKeyDown(SDLK_SPACE));
  // The repeat flag marks a key that is still held, so it must not count as a new press.
  Input::HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1));  // auto-repeat
  Step();
  EXPECT_FALSE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey("space"));
  Input::HandleSdlEvent(KeyEvent(SDL_KEYUP, SDLK_SPACE));
  Step();
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_FALSE(Input::GetKey("space"));
  EXPECT_FALSE(Input::GetKey("no such key"));
}

TEST_F(InputTest, WindowResizeChangesTheScreenSize) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 1080;
  e.window.data2 = 1920;
  // The new size takes effect at once, without a step.
  Input::HandleSdlEvent(e);
  EXPECT_EQ(Input::screenWidth(), 1080);
  EXPECT_EQ(Input::screenHeight(), 1920);
}

TEST_F(InputTest, RuntimeResetDropsListenersAndInputKeepsWorking) {
  FingerJournal before;
  before.Listen();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  // The first press is still waiting for a step here and is dropped with the listeners; neither
  // journal shows it, and finger 2 gets index 0.
  engine::Runtime::Get().Reset();

  FingerJournal after;
  after.Listen();
  Input::HandleSdlEvent(TouchEvent(SDL_FINGERDOWN, 2, 0.25f, 0.5f));
  Step();
  EXPECT_THAT(before.lines, IsEmpty());
  EXPECT_THAT(after.lines, ElementsAre("1 down 0 100,400", "1 update 0 100,400"));
}
