/*
 * Checks what entering each session state does: camera priorities, the player's jump, the end menu
 * and, for END, attempt counting, level advance, saving, reporting and the return of objects to
 * the pool. The effects of SetState are read straight after the call, without a frame in between.
 * The next session is different: it appears only on the third frame after END, so tests step three
 * frames before using Session() again. Player data and the device store outlive a session, and
 * some tests fill the store before Boot to choose the starting level.
 */
#include <gtest/gtest.h>

#include "game/services/persistence/game_data_service.h"
#include "game/services/pool/object_pool.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_view_controller.h"
#include "game/views/view_controller.h"
#include "session_fixture.h"

namespace session_test {
namespace {

using engine::Vec3;

TEST_F(SessionTest, CameraPrioritiesFollowTheStateTable) {
  Boot();
  // A number that is the same before and after shows that the state leaves that camera alone:
  // COUNTDOWN turns 3, 4, 5 into 3, 4, 1, so it touches only the win camera.
  const struct {
    SessionState state;
    std::vector<int> before;  // set before entering
    std::vector<int> after;
  } cases[] = {
      {SessionState::START, {3, 3, 3}, {10, 1, 1}},
      {SessionState::COUNTDOWN, {3, 4, 5}, {3, 4, 1}},
      {SessionState::PLAY, {3, 4, 5}, {1, 10, 5}},
      {SessionState::END_ANIMATION, {3, 4, 5}, {1, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    // Set again for each row, because the row before has changed the priorities.
    main_->startCamera->SetPriority(c.before[0]);
    main_->gameCamera->SetPriority(c.before[1]);
    main_->winCamera->SetPriority(c.before[2]);
    SetState(c.state);
    EXPECT_EQ(Priorities(), c.after);
  }
  // The last camera raised wins a tie: the win camera shows at the end.
  Step();
  // The last row left the game and win cameras both at 10, which makes the tie.
  EXPECT_EQ(engine::VirtualCamera::Highest(), main_->winCamera);

  // Payloads without a session state leave the cameras alone (other handlers of the event
  // would rightly fail on them, so Main is called directly).
  main_->startCamera->SetPriority(7);
  EventPayload wrongType;
  // The key is right but the value is a plain integer and not a SessionState. The two calls after
  // it cover a null payload and one without the key.
  wrongType.Set("state", 2);
  main_->OnStateChanged(&wrongType);
  main_->OnStateChanged(nullptr);
  const EventPayload empty;
  main_->OnStateChanged(&empty);
  // No row of the table sets 7, so a handler that acted on one of these payloads would show here.
  EXPECT_EQ(main_->startCamera->priority(), 7);
}

TEST_F(SessionTest, BattleCameraSwitch) {
  Boot();
  main_->SwitchToBattleCamera();
  // START left 10, 1, 1, so the switch lowers the start camera and raises both of the others.
  EXPECT_EQ(Priorities(), (std::vector<int>{1, 10, 10}));
}

TEST_F(SessionTest, PlayMakesThePlayerJumpOff) {
  Boot();
  PlayerViewController* player = Session()->player;
  ASSERT_NE(player, nullptr);  // placed by the level set-up
  SetState(SessionState::PLAY);
  EXPECT_TRUE(Session()->isPlayable);
  EXPECT_EQ(player->GetCharacterState(), CharacterState::Jumping);
  // Read before another frame runs, so this is the launch velocity itself: 20 up and 6.5 forward,
  // with no sideways part.
  const Vec3 v = player->agent().velocity;
  EXPECT_FLOAT_EQ(v.x, 0.0f);
  EXPECT_FLOAT_EQ(v.y, 20.0f);
  EXPECT_FLOAT_EQ(v.z, 6.5f);
}

TEST_F(SessionTest, EndAnimationOpensTheEndMenu) {
  Boot();
  SetState(SessionState::END_ANIMATION);
  EXPECT_TRUE(Session()->isSessionOver);
  EXPECT_EQ(TopMenu(), "EndGameMenu");
}

TEST_F(SessionTest, EndingALevelWaitsThreeFrameEndsBeforeTheNextSession) {
  Boot();
  // Kept because Main drops its own pointer at END, while the ended controller is still inspected
  // below, before any further frame.
  SessionController* first = main_->GetSessionController();
  SetState(SessionState::END);
  EXPECT_EQ(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Data().sessionData(), nullptr);
  EXPECT_FALSE(first->controllers().empty());  // ended, its objects kept a while
  EXPECT_TRUE(first->destroyed());
  // Counted after END, so the two waiting frames must neither add nor remove a listener.
  const std::size_t updateListeners = Host().updatelisteners().size();
  Step(2);
  EXPECT_EQ(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Data().sessionData(), nullptr);
  EXPECT_FALSE(SessionSteps());
  EXPECT_EQ(Host().updatelisteners().size(), updateListeners);
  // The third frame after END is the one that creates the next session.
  Step();
  ASSERT_NE(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Session()->state(), SessionState::START);
  EXPECT_EQ(TopMenu(), "MainMenu");
}

TEST_F(SessionTest, LevelOneAttemptsAreCountedAndOtherLevelsLeaveTheKey) {
  Boot();
  // Two lost attempts in a row: the key goes to 1, then 2, and the level stays at 1.
  for (const bool won : {false, false}) {
    Session()->isLevelCompleted = won;
    SetState(SessionState::END);
    Step(3);
  }
  EXPECT_EQ(engine::DeviceStore::GetString("levelAttempts1"), "2");
  EXPECT_EQ(Data().playerData()->level(), 1);

  // A win is an attempt too and is booked on the level just played, so the key goes from 2 to 3
  // although the player moves on to level 2.
  Session()->isLevelCompleted = true;
  SetState(SessionState::END);
  EXPECT_EQ(engine::DeviceStore::GetString("levelAttempts1"), "3");
  Step(3);
  ASSERT_EQ(Data().playerData()->level(), 2);
  // This session runs on level 2, so its end leaves the count at 3.
  SetState(SessionState::END);
  Step(3);
  EXPECT_EQ(engine::DeviceStore::GetString("levelAttempts1"), "3");
}

TEST_F(SessionTest, WinningAdvancesTheLevelAndSavesAtOnce) {
  // Stored before Boot, because the player data is loaded during start-up.
  engine::DeviceStore::SetString("save_game", R"({"level":3})");
  Boot();
  std::vector<std::int32_t> published;
  // Collects each published level in the test's vector, so a missing event or a second one would
  // both fail the comparison with the single value 4.
  struct Listener {
    std::vector<std::int32_t>* out;
    void OnLevel(const EventPayload* d) { out->push_back(d->Get<std::int32_t>("level")); }
  } listener{&published};
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_LEVEL,
                            GameEventHandler(&listener, &Listener::OnLevel));

  Session()->isLevelCompleted = true;
  SetState(SessionState::END);
  EXPECT_EQ(published, std::vector<std::int32_t>{4});
  // Saved with the level end, before any pause or exit.
  EXPECT_NE(engine::DeviceStore::GetString("save_game").find("\"level\":4"), std::string::npos);
  // The level played was 3, so the key for level one was never created.
  EXPECT_FALSE(engine::DeviceStore::HasKey("levelAttempts1"));
  Step(3);
  EXPECT_GE(LineIndex("Initialize Session \tLevel => 4"), 0);

  // A lost level keeps its number.
  SetState(SessionState::END);
  Step(3);
  EXPECT_EQ(Data().playerData()->level(), 4);
  // The inner search finds the first such line and the outer one starts just past it, so two
  // separate sessions must have logged level 4.
  EXPECT_GE(LineIndex("Initialize Session \tLevel => 4",
                      LineIndex("Initialize Session \tLevel => 4") + 1),
            0);
  // The listener is a local object, so its handler has to leave the bus before the test returns.
  // Doing it here also keeps it ahead of the ASSERT below, which can return early.
  MiniBus::UnsubscribeFromEvent(GameEvent::UPDATE_LEVEL,
                                GameEventHandler(&listener, &Listener::OnLevel));

  const auto reports = AnalyticsLines();
  ASSERT_EQ(reports.size(), 5u);  // start 3, end 3, start 4, end 4, start 4
  // The end report names the level that was played, 3, even though the player data already holds 4
  // by then.
  EXPECT_NE(reports[1].find("\"event\":\"level_end\",\"level\":\"3\",\"success\":true,"),
            std::string::npos)
      << reports[1];
  EXPECT_NE(reports[2].find("\"event\":\"level_start\",\"level\":\"4\""), std::string::npos)
      << reports[2];
  EXPECT_NE(reports[3].find("\"level\":\"4\",\"success\":false,"), std::string::npos) << reports[3];
}

// The highest level and the attempt count stay where they are instead of wrapping to
// negative numbers.
TEST_F(SessionTest, WinAtTheHighestLevelAndManyAttemptsDoNotOverflow) {
  // Both stored numbers are the largest signed 32-bit value, where adding one would overflow.
  // Loading already brings the level down to kMaxLevel.
  engine::DeviceStore::SetString("save_game", R"({"level":2147483647})");
  engine::DeviceStore::SetString("levelAttempts1", "2147483647");
  Boot();
  ASSERT_EQ(Data().playerData()->level(), PlayerData::kMaxLevel);
  Session()->isLevelCompleted = true;
  SetState(SessionState::END);
  EXPECT_EQ(Data().playerData()->level(), PlayerData::kMaxLevel);
  // The closing brace ends the number in the search text, so a longer one such as 10000000 would
  // not match.
  EXPECT_NE(engine::DeviceStore::GetString("save_game").find("\"level\":1000000}"),
            std::string::npos);
  Step(3);

  // Attempts are counted only on level one, so the level is put back before this end.
  Data().playerData()->setLevel(1);
  SetState(SessionState::END);
  EXPECT_EQ(engine::DeviceStore::GetString("levelAttempts1"),
            std::to_string(PlayerData::kMaxCount));
}

TEST_F(SessionTest, ScoreIsThePlayersCloneCountAtTheEnd) {
  Boot();
  Step(120);  // the starting crowd spawns
  PlayerViewController* player = Session()->player;
  ASSERT_NE(player, nullptr);
  // Read before END, which sends the player back to the pool and leaves Session() null.
  const std::size_t clones = player->clones.size();
  SetState(SessionState::END);
  const auto reports = AnalyticsLines();
  ASSERT_EQ(reports.size(), 2u);
  // The comma after the number matters: with one clone, a score of 12 would otherwise match as
  // well.
  EXPECT_NE(reports[1].find("\"score\":" + std::to_string(clones) + ","), std::string::npos)
      << reports[1];
}

TEST_F(SessionTest, TeardownReturnsTheLevelAndCharactersToThePool) {
  Boot();
  Step(120);
  // Plain pointers are enough to follow these objects past END, because the teardown deactivates
  // them and moves them under the pool's parent instead of destroying them.
  engine::GameObject* level = &Session()->level->gameObject();
  engine::GameObject* player = &Session()->player->gameObject();
  ASSERT_TRUE(level->activeSelf());
  // A view under an inactive object of the root is not reset.
  engine::GameObject* shelf = engine::Scene::Active().CreateObject("Shelf", &main_->transform());
  engine::GameObject* parked = engine::Scene::Active().CreateObject("Parked", &shelf->transform());
  auto* parkedView = parked->AddComponent<GameElementViewController>();
  shelf->SetActive(false);

  SetState(SessionState::END);
  for (engine::GameObject* g : {level, player}) {
    EXPECT_FALSE(g->activeSelf()) << g->name();
    EXPECT_EQ(g->transform().parent(), ObjectPool::GetInstance().parent()) << g->name();
  }
  // Still alive, which shows that the teardown passed over the view under the inactive shelf.
  EXPECT_TRUE(parkedView->alive);
  EXPECT_EQ(main_->gameObject().GetComponentsInChildren<ViewController>(false).size(), 0u);

  // The next session draws the same level copy again.
  Step(3);
  // The same address proves that the pooled copy was reused and no second one was made.
  EXPECT_EQ(&Session()->level->gameObject(), level);
}

}  // namespace
}  // namespace session_test
