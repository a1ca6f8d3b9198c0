/*
 * Runs the game's menus against a real game record and the event bus, and checks what they show
 * and publish. Most tests change the record or publish an event, present menus through the
 * fixture's Show, tap buttons and then read texts, markers and the menu stack. Where order
 * matters, an EventLog hook notes the top menu or the stack at the moment of publication.
 * ProgressTest adds a track of known width, and the last test drives the store notice with a store
 * that can and cannot be opened.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/device_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/screens/play_button_handler.h"
#include "screens_fixture.h"

namespace {

using engine::Vec3;

TEST_F(ScreensTest, LevelCaptionsFollowThePlayerLevel) {
  data.playerData()->Level = 7;
  data.playerData()->setSoftCurrency(250);
  Show<MainMenu>();
  EXPECT_EQ(mainMenu->levelText->text, "Level 7");
  EXPECT_EQ(mainMenu->currencyText->text, "250");

  Show<InGameMenu>();
  EXPECT_EQ(inGame->currentLevel->text, "7");
  // The caption is the level plus one followed by a space, and the space is part of the expected
  // text.
  EXPECT_EQ(inGame->nextLevel->text, "8 ");

  // The hidden main menu still follows the level.
  data.playerData()->setLevel(12);
  EXPECT_EQ(mainMenu->levelText->text, "Level 12");
}

TEST_F(ScreensTest, TheTopMenuNameFollowsTheFlow) {
  EXPECT_EQ(MenuManager::TopMenuName(), "");
  Show<MainMenu>();
  EXPECT_EQ(MenuManager::TopMenuName(), "MainMenu");
  Show<InGameMenu>();
  EXPECT_EQ(MenuManager::TopMenuName(), "InGameMenu");
  Show<PauseMenu>();
  EXPECT_EQ(MenuManager::TopMenuName(), "PauseMenu");
  Show<EndGameMenu>();
  EXPECT_EQ(MenuManager::TopMenuName(), "EndGameMenu");
}

TEST_F(ScreensTest, StartButtonOpensTheInGameMenuThenStartsPlay) {
  // Switched on for the "play clicked" check below, since the fixture starts with it off.
  Dbg::isLoggable = true;
  EventLog states(GameEvent::STATE_CHANGED);
  std::string topWhenStateChanged;
  // Notes the top menu while STATE_CHANGED is being published, which is the only way to see that
  // the menu was changed first.
  states.onEvent = [&] { topWhenStateChanged = MenuManager::TopMenuName(); };
  // Present is used instead of Show because Show would step past the fade-in, during which the
  // button must not react.
  manager->Present<MainMenu>();
  EXPECT_FALSE(Tap("StartButton")) << "no presses before the fade-in has finished";
  Step(20);

  engine::LogCapture log;
  ASSERT_TRUE(Tap("StartButton"));
  EXPECT_TRUE(log.Contains("play clicked"));
  EXPECT_EQ(data.sessionData()->state(), SessionState::PLAY);
  EXPECT_EQ(topWhenStateChanged, "InGameMenu") << "the menu changes before the state";
  ASSERT_EQ(states.payloads.size(), 1u);
  // The in-game menu replaces the main menu rather than lying over it.
  EXPECT_EQ(manager->activeMenus(), (std::vector<IMenu*>{inGame}));
  EXPECT_FALSE(mainMenu->gameObject().activeSelf());
}

// The state change alone brings up the menu, with no button involved. COUNTDOWN leaves the main
// menu on top, and PLAY is what switches it.
TEST_F(ScreensTest, EnteringPlayFromElsewhereShowsTheInGameMenu) {
  Show<MainMenu>();
  data.sessionData()->setState(SessionState::COUNTDOWN);
  EXPECT_EQ(MenuManager::TopMenuName(), "MainMenu");
  data.sessionData()->setState(SessionState::PLAY);
  EXPECT_EQ(MenuManager::TopMenuName(), "InGameMenu");
}

// A marker track of 400 units.
class ProgressTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // After a failed base SetUp the menu pointers may still be null.
    if (HasFatalFailure()) return;
    // With this width a marker's x is (progress - 0.5) * 400, so 0 is the middle and the ends lie
    // at -200 and 200.
    inGame->markerContainer->setSizeDelta({400.0f, 36.0f});
    // The two markers get different y and z values, so a test can tell whether anything but x was
    // changed or copied from one to the other.
    inGame->playerMarker->transform().setLocalPosition({0.0f, 5.0f, 1.0f});
    inGame->enemyMarker->transform().setLocalPosition({0.0f, 12.0f, 2.0f});
    inGame->progressBar->fillAmount = 0.5f;
  }
  // Sends the two keys that the progress handler reads, as a float and a GameElementType.
  static void Publish(float progress, GameElementType type) {
    EventPayload p;
    p.Set("progress", progress);
    p.Set("type", type);
    MiniBus::PublishGameEvent(GameEvent::UPDATE_PROGRESS, p);
  }
};

// Each case publishes one event and checks both markers and the bar. For the player at 0.25 the
// marker goes to (0.25 - 0.5) * 400 = -100 and the fill becomes 0.25. The same value for the enemy
// moves only its own marker and leaves the fill at 0.5.
TEST_F(ProgressTest, MarkersRideTheTrackAndOnlyThePlayerFillsTheBar) {
  struct Case {
    float progress;
    GameElementType type;
    float fill;
    float playerX, enemyX;
  };
  const Case cases[] = {
      {0.25f, GameElementType::PLAYER, 0.25f, -100.0f, 0.0f},
      {0.25f, GameElementType::ENEMY, 0.5f, 0.0f, -100.0f},
      {0.0f, GameElementType::PLAYER, 0.0f, -200.0f, 0.0f},
      {1.0f, GameElementType::PLAYER, 1.0f, 200.0f, 0.0f},
      {1.25f, GameElementType::PLAYER, 1.25f, 300.0f, 0.0f},  // not clamped
      {0.75f, GameElementType::CLONE, 0.5f, 0.0f, 100.0f},    // anything else is the enemy's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.progress << " " << ToString(c.type));
    // Every case starts from the same places, so a value left by the case before cannot pass for a
    // result.
    inGame->playerMarker->transform().setLocalPosition({0.0f, 5.0f, 1.0f});
    inGame->enemyMarker->transform().setLocalPosition({0.0f, 12.0f, 2.0f});
    inGame->progressBar->fillAmount = 0.5f;
    Publish(c.progress, c.type);
    EXPECT_FLOAT_EQ(inGame->progressBar->fillAmount, c.fill);
    EXPECT_EQ(inGame->playerMarker->transform().localPosition(), Vec3(c.playerX, 5.0f, 1.0f));
    EXPECT_EQ(inGame->enemyMarker->transform().localPosition(), Vec3(c.enemyX, 12.0f, 2.0f));
  }
}

TEST_F(ProgressTest, ThePlayerRecordDrivesTheBarWhileTheMenuIsHidden) {
  // No menu has been presented yet, so the updates below reach a hidden menu.
  ASSERT_FALSE(manager->GetActiveMenu());
  data.playerData()->setLevelProgress(0.5f);
  EXPECT_FLOAT_EQ(inGame->progressBar->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(inGame->playerMarker->transform().localPosition().x, 0.0f);
  // This step moves the marker away from its starting place: (0.1 - 0.5) * 400 = -160.
  data.playerData()->setLevelProgress(0.1f);
  EXPECT_FLOAT_EQ(inGame->playerMarker->transform().localPosition().x, -160.0f);
}

// Entering COUNTDOWN puts both markers at x = -200, the left end of the track. The player's marker
// also takes y and z from the enemy's, so it goes from (90, 5, 3) to (-200, 12, 0).
TEST_F(ProgressTest, CountdownPutsBothMarkersAtTheStartAtTheEnemyHeight) {
  inGame->enemyMarker->transform().setLocalPosition({30.0f, 12.0f, 0.0f});
  inGame->playerMarker->transform().setLocalPosition({90.0f, 5.0f, 3.0f});
  // Shown beforehand, so that the check below proves the countdown hides it.
  inGame->rankText->gameObject().SetActive(true);
  data.sessionData()->setState(SessionState::COUNTDOWN);
  EXPECT_EQ(inGame->enemyMarker->transform().localPosition(), Vec3(-200.0f, 12.0f, 0.0f));
  EXPECT_EQ(inGame->playerMarker->transform().localPosition(), Vec3(-200.0f, 12.0f, 0.0f));
  EXPECT_FALSE(inGame->rankText->gameObject().activeSelf());

  // Moved off the start again to show that PLAY, unlike COUNTDOWN, leaves the markers alone.
  inGame->enemyMarker->transform().setLocalPosition({30.0f, 12.0f, 0.0f});
  data.sessionData()->setState(SessionState::PLAY);
  EXPECT_EQ(inGame->enemyMarker->transform().localPosition(), Vec3(30.0f, 12.0f, 0.0f));
}

// The events arrive while the menu is hidden and set the markers to -100 and 100. Presenting it
// then empties the bar, which stays at 0 until the next player update, while the markers keep
// their places.
TEST_F(ProgressTest, PresentingResetsTheFillButNotTheMarkers) {
  Publish(0.25f, GameElementType::PLAYER);
  Publish(0.75f, GameElementType::ENEMY);
  Show<InGameMenu>();
  EXPECT_FLOAT_EQ(inGame->progressBar->fillAmount, 0.0f);
  EXPECT_FLOAT_EQ(inGame->playerMarker->transform().localPosition().x, -100.0f);
  EXPECT_FLOAT_EQ(inGame->enemyMarker->transform().localPosition().x, 100.0f);
  EXPECT_FALSE(inGame->rankText->gameObject().activeSelf());
}

TEST_F(ScreensTest, RankCaptionIsWrittenButStaysHidden) {
  Show<InGameMenu>();
  EventPayload p;
  // The braces fix the stored type as a 32-bit integer, because payload values are read back by
  // type.
  p.Set("playerRank", std::int32_t{3});
  MiniBus::PublishGameEvent(GameEvent::UPDATE_PLAYER_RANK, p);
  EXPECT_EQ(inGame->rankText->text, "#3");
  EXPECT_FALSE(inGame->rankText->gameObject().activeSelf());
}

// Pausing and resuming share the RESUME_BUTTON_CLICK event, and the "pause" key tells them apart:
// true here, false from the popup's resume button.
TEST_F(ScreensTest, PauseButtonAsksTheSessionToPause) {
  EventLog clicks(GameEvent::RESUME_BUTTON_CLICK);
  Show<InGameMenu>();
  ASSERT_TRUE(Tap("PauseButton"));
  ASSERT_EQ(clicks.payloads.size(), 1u);
  ASSERT_TRUE(clicks.payloads[0].has_value());
  // The whole payload is compared, so an extra key would fail as well.
  EXPECT_EQ(*clicks.payloads[0], (EventPayload{{"pause", true}}));
}

TEST_F(ScreensTest, PauseButtonIsHiddenUnlessTheLayoutKeepsIt) {
  inGame->keepPauseButton = false;
  // The fixture has already initialised the menus, so OnInit is run again to apply the changed
  // flag.
  inGame->OnInit(manager);
  EXPECT_FALSE(inGame->pauseButton->gameObject().activeSelf());
  EXPECT_FALSE(Tap("PauseButton"));
}

// The popup is stacked over the in-game menu, which stays active below it. Tapping resume
// publishes first and closes second, so a handler of the event still finds PauseMenu on top.
TEST_F(ScreensTest, PausePopupCoversTheInGameMenuAndResumesBeforeClosing) {
  EventLog clicks(GameEvent::RESUME_BUTTON_CLICK);
  std::string topAtResume;
  clicks.onEvent = [&] { topAtResume = MenuManager::TopMenuName(); };
  Show<InGameMenu>();
  Show<PauseMenu>();
  EXPECT_EQ(manager->activeMenus(), (std::vector<IMenu*>{inGame, pause}));
  EXPECT_TRUE(inGame->gameObject().activeSelf());
  // Being the last child of the manager puts the popup in front of the other menus.
  EXPECT_EQ(pause->transform().GetSiblingIndex(), manager->transform().childCount() - 1);

  ASSERT_TRUE(Tap("ResumeButton"));
  ASSERT_EQ(clicks.payloads.size(), 1u);
  EXPECT_EQ(*clicks.payloads[0], (EventPayload{{"pause", false}}));
  EXPECT_EQ(topAtResume, "PauseMenu") << "published before the popup closes";
  EXPECT_EQ(manager->activeMenus(), (std::vector<IMenu*>{inGame}));
  EXPECT_FALSE(pause->gameObject().activeSelf());
}

TEST_F(ScreensTest, HomeButtonShowsTheMainMenuBeforeEndingTheSession) {
  EventLog home(GameEvent::HOME_BUTTON_CLICK);
  std::vector<IMenu*> stackAtHome;
  // Copies the stack while HOME_BUTTON_CLICK is being published. By then it must hold the main
  // menu alone, with both the popup and the menu below it gone.
  home.onEvent = [&] { stackAtHome = manager->activeMenus(); };
  Show<InGameMenu>();
  Show<PauseMenu>();
  ASSERT_TRUE(Tap("HomeButton"));
  ASSERT_EQ(home.payloads.size(), 1u);
  EXPECT_FALSE(home.payloads[0].has_value()) << "published without a payload";
  EXPECT_EQ(stackAtHome, (std::vector<IMenu*>{mainMenu}));
  EXPECT_FALSE(inGame->gameObject().activeSelf());
  EXPECT_FALSE(pause->gameObject().activeSelf());
}

TEST_F(ScreensTest, EndScreenShowsTheResult) {
  struct Case {
    bool completed;
    const char* caption;
  };
  for (const Case c : {Case{true, "You Win!"}, Case{false, "You Lost!"}}) {
    data.sessionData()->isLevelCompleted = c.completed;
    // Without this the card would still be open from the first round, and Show could not present
    // it anew with the other result.
    manager->CloseAll();
    Show<EndGameMenu>();
    EXPECT_EQ(endGame->gameOverText->text, c.caption);
    EXPECT_EQ(endGame->gameOverText->color, c.completed ? endGame->winColor : endGame->loseColor);
  }
}

// Every way off the end card ends the level as continue does, once.
TEST_F(ScreensTest, EndCardButtonsEndTheLevelOnce) {
  struct Case {
    bool won;
    const char* first;
    const char* second;
  };
  const Case cases[] = {{true, "NextButton", "NextButton"},
                        {true, "HomeButton", "NextButton"},
                        {false, "RetryButton", "HomeButton"},
                        {false, "HomeButton", "RetryButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // The previous round left its session in END, so each round gets a new one that can make the
    // change again.
    data.setSessionData(std::make_unique<SessionData>());
    data.sessionData()->isLevelCompleted = c.won;
    data.sessionData()->setState(SessionState::END_ANIMATION);
    manager->CloseAll();
    Show<EndGameMenu>();
    // Made after the session was put into END_ANIMATION, so only changes caused by the taps are
    // counted.
    EventLog states(GameEvent::STATE_CHANGED);
    ASSERT_TRUE(Tap(c.first));
    EXPECT_EQ(data.sessionData()->state(), SessionState::END);
    // The result is ignored, since the tap may or may not land. What matters is that the count
    // stays at one.
    Tap(c.second);
    EXPECT_EQ(states.payloads.size(), 1u) << "a second tap publishes nothing";
  }
}

// Goes through a loss, a win without a board prize and a win with one. A loss shows the reason and
// the retry button, a win the coins and the next button. The checks use activeInHierarchy, so an
// element also counts as hidden when only its parent is switched off.
TEST_F(ScreensTest, EndCardShowsTheReasonOrTheCoinsAndTheMatchingButton) {
  auto& card = *endGame;
  data.sessionData()->isLevelCompleted = false;
  data.sessionData()->endReason = "fell";
  Show<EndGameMenu>();
  EXPECT_EQ(card.reasonText->text, "You fell");
  EXPECT_TRUE(card.reasonText->gameObject().activeInHierarchy());
  EXPECT_FALSE(card.coinsText->gameObject().activeInHierarchy());
  EXPECT_TRUE(card.retryButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(card.nextButton->gameObject().activeInHierarchy());

  manager->CloseAll();
  data.sessionData()->isLevelCompleted = true;
  // A reason is set on purpose, to show that a win hides the text even when there is one.
  data.sessionData()->endReason = "enemy";
  data.sessionData()->coinsEarned = 120;
  Show<EndGameMenu>();
  EXPECT_FALSE(card.reasonText->gameObject().activeInHierarchy());
  EXPECT_TRUE(card.coinsText->gameObject().activeInHierarchy());
  EXPECT_TRUE(card.nextButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(card.retryButton->gameObject().activeInHierarchy());
  // Show has run only 20 frames, too few for the count to reach its end.
  EXPECT_NE(card.coinsText->text, "+120") << "still counting up";
  ASSERT_NE(card.prizeText, nullptr);
  EXPECT_FALSE(card.prizeText->gameObject().activeInHierarchy()) << "no board prize";
  // Another 120 frames, two seconds, let the count finish.
  Step(120);
  EXPECT_EQ(card.coinsText->text, "+120");

  // A win on the end board: the card says what the board paid of the coins.
  manager->CloseAll();
  // The board's 100 is part of the 120 coins earned and not added to them, so the crowd's share
  // reads 120 - 100 = 20.
  data.sessionData()->boardPrize = 100;
  Show<EndGameMenu>();
  Step(120);
  EXPECT_EQ(card.coinsText->text, "+120");
  EXPECT_TRUE(card.prizeText->gameObject().activeInHierarchy());
  EXPECT_EQ(card.prizeText->text, "Board +100   Crowd +20");
}

// Without a session the start button still opens the in-game menu, and the step that needs the
// session is logged instead of failing.
TEST_F(ScreensTest, ButtonsWithoutASessionLogInsteadOfFailing) {
  Show<MainMenu>();
  data.setSessionData(nullptr);
  engine::LogCapture log;
  ASSERT_TRUE(Tap("StartButton"));
  EXPECT_EQ(MenuManager::TopMenuName(), "InGameMenu");
  // Called directly, because the end card has not been presented and its buttons cannot be tapped.
  endGame->OnContinue();
  EXPECT_TRUE(log.Contains("without a running session"));
}

// Exceptions from a handler pass out through PublishGameEvent to the publisher. A missing "level"
// gives out_of_range, and one stored as a float gives invalid_argument.
TEST_F(ScreensTest, HandlersReadTheKeysTheirPublishersMustSupply) {
  EXPECT_THROW(MiniBus::PublishGameEvent(GameEvent::UPDATE_LEVEL), std::out_of_range);
  EventPayload wrongType;
  wrongType.Set("level", 3.0f);
  EXPECT_THROW(MiniBus::PublishGameEvent(GameEvent::UPDATE_LEVEL, wrongType),
               std::invalid_argument);
}

TEST_F(ScreensTest, DestroyedMenusLeaveTheBus) {
  // Other handlers may listen to this event too, so the test compares with the count before rather
  // than with zero.
  const std::size_t before = MiniBus::HandlerCount(GameEvent::STATE_CHANGED);
  engine::GameObject::Destroy(&mainMenu->gameObject());
  engine::GameObject::Destroy(&inGame->gameObject());
  // No frame is stepped in between, so the handlers must be gone as soon as Destroy returns. The
  // two menus together account for two of them.
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::STATE_CHANGED), before - 2);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::UPDATE_LEVEL), 0u);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::UPDATE_PROGRESS), 0u);
  data.sessionData()->setState(SessionState::PLAY);  // nothing left to call
}

}  // namespace

namespace {

// Unlike the start button, this handler only changes the menu: the session stays in START, the
// state it had from the beginning.
TEST_F(ScreensTest, PlayButtonHandlerShowsTheInGameMenuWithoutStartingPlay) {
  Show<MainMenu>();
  engine::GameObject* target =
      engine::Runtime::Get().scene().CreateObject("PlayArea", &mainMenu->transform());
  auto* handler = target->AddComponent<PlayButtonHandler>();
  engine::PointerEventData event;
  // Called directly with a default event, so the test needs no pointer position or hit on the
  // object.
  handler->OnPointerDown(event);
  EXPECT_EQ(MenuManager::TopMenuName(), "InGameMenu");
  EXPECT_EQ(data.sessionData()->state(), SessionState::START);
}

}  // namespace

namespace screens_notice_test {

// While the store cannot keep the progress, a line over the screens says so.
TEST_F(ScreensTest, NoticeShowsWhileProgressIsNotSaved) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("rs_notice_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same id may have left behind.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A path that goes through a regular file cannot be opened, which gives a dependable failure
  // further down. The temporary stream closes the file at the end of this statement.
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  engine::GameObject* label = Find("StoreFailureNotice/Label");
  ASSERT_NE(label, nullptr);

  ASSERT_TRUE(engine::DeviceStore::Open((dir / "store.db").string()));
  // The notice is checked after a frame, which gives it the chance to pick up the store's new
  // condition.
  Step();
  EXPECT_FALSE(label->activeSelf());
  // The parent of this path is the file made above, so opening fails and the notice has to appear.
  EXPECT_FALSE(engine::DeviceStore::Open((dir / "blocker" / "store.db").string()));
  Step();
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Progress is not being saved");
  // A later successful opening must take the notice away again.
  ASSERT_TRUE(engine::DeviceStore::Open((dir / "store.db").string()));
  Step();
  EXPECT_FALSE(label->activeSelf());
  // The store is closed before its folder is deleted, so that no open file is left in it.
  engine::DeviceStore::Close();
  fs::remove_all(dir);
}

}  // namespace screens_notice_test
