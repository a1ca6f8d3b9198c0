#include <gtest/gtest.h>

#include "game/services/persistence/game_data_service.h"
#include "game/services/pool/object_pool.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/view_controller.h"
#include "session_fixture.h"

namespace session_test {
namespace {

using engine::Vec3;

TEST_F(SessionTest, CameraPrioritiesFollowTheStateTable) {
  Boot();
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
    main_->startCamera->SetPriority(c.before[0]);
    main_->gameCamera->SetPriority(c.before[1]);
    main_->winCamera->SetPriority(c.before[2]);
    SetState(c.state);
    EXPECT_EQ(Priorities(), c.after);
  }
  // The last camera raised wins a tie: the win camera shows at the end.
  Step();
  EXPECT_EQ(engine::VirtualCamera::Highest(), main_->winCamera);

  // Payloads without a session state leave the cameras alone.
  main_->startCamera->SetPriority(7);
  EventPayload wrongType;
  wrongType.Set("state", 2);
  MiniBus::PublishGameEvent(GameEvent::STATE_CHANGED, &wrongType);
  MiniBus::PublishGameEvent(GameEvent::STATE_CHANGED);
  EXPECT_EQ(main_->startCamera->priority(), 7);
}

TEST_F(SessionTest, BattleCameraSwitch) {
  Boot();
  main_->SwitchToBattleCamera();
  EXPECT_EQ(Priorities(), (std::vector<int>{1, 10, 10}));
}

TEST_F(SessionTest, PlayMakesThePlayerJumpOff) {
  Boot();
  auto* player = engine::Scene::Active().CreateObject("Player")->AddComponent<PlayerViewController>();
  player->Link();
  player->Show();
  Session()->player = player;
  SetState(SessionState::PLAY);
  EXPECT_TRUE(Session()->isPlayable);
  EXPECT_EQ(player->GetCharacterState(), CharacterState::Jumping);
  const Vec3 v = player->agent().velocity;
  EXPECT_FLOAT_EQ(v.x, 0.0f);
  EXPECT_FLOAT_EQ(v.y, 20.0f);
  EXPECT_FLOAT_EQ(v.z, 6.5f);
}

TEST_F(SessionTest, EndAnimationOpensTheEndMenu) {
  Boot();
  SetState(SessionState::END_ANIMATION);
  EXPECT_TRUE(Session()->isSessionOver);
  EXPECT_GE(LineIndex("Present EndGameMenu"), 0);
}

TEST_F(SessionTest, EndingALevelWaitsThreeFrameEndsBeforeTheNextSession) {
  Boot();
  SessionController* first = main_->GetSessionController();
  SetState(SessionState::END);
  EXPECT_EQ(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Data().sessionData(), nullptr);
  EXPECT_FALSE(first->controllers().empty());  // ended, kept until the next session starts
  EXPECT_TRUE(first->destroyed());
  Step(2);
  EXPECT_EQ(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Data().sessionData(), nullptr);
  EXPECT_EQ(Host().updatelisteners().size(), 1u);  // the haptic timer only
  Step();
  ASSERT_NE(main_->GetSessionController(), nullptr);
  EXPECT_EQ(Session()->state(), SessionState::START);
  EXPECT_GE(LineIndex("Present MainMenu", LineIndex("State changed => END")), 0);
}

TEST_F(SessionTest, LevelOneAttemptsAreCountedAndOtherLevelsLeaveTheKey) {
  Boot();
  for (const bool won : {false, false}) {
    Session()->isLevelCompleted = won;
    SetState(SessionState::END);
    Step(3);
  }
  EXPECT_EQ(engine::PlayerPrefs::GetString("levelAttempts1"), "2");
  EXPECT_EQ(Data().playerData()->level(), 1);

  Session()->isLevelCompleted = true;
  SetState(SessionState::END);
  EXPECT_EQ(engine::PlayerPrefs::GetString("levelAttempts1"), "3");
  Step(3);
  ASSERT_EQ(Data().playerData()->level(), 2);
  SetState(SessionState::END);
  Step(3);
  EXPECT_EQ(engine::PlayerPrefs::GetString("levelAttempts1"), "3");
}

TEST_F(SessionTest, WinningAdvancesTheLevelAndSavesAtOnce) {
  engine::PlayerPrefs::SetString("save_game", R"({"level":3})");
  Boot();
  std::vector<std::int32_t> published;
  struct Listener {
    std::vector<std::int32_t>* out;
    void OnLevel(const EventPayload* d) { out->push_back(d->Get<std::int32_t>("level")); }
  } listener{&published};
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_LEVEL, GameEventHandler(&listener, &Listener::OnLevel));

  Session()->isLevelCompleted = true;
  SetState(SessionState::END);
  EXPECT_EQ(published, std::vector<std::int32_t>{4});
  // Saved with the level end, before any pause or exit.
  EXPECT_NE(engine::PlayerPrefs::GetString("save_game").find("\"level\":4"), std::string::npos);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("levelAttempts1"));
  Step(3);
  EXPECT_GE(LineIndex("Initialize Session \tLevel => 4"), 0);

  // A lost level keeps its number.
  SetState(SessionState::END);
  Step(3);
  EXPECT_EQ(Data().playerData()->level(), 4);
  EXPECT_GE(LineIndex("Initialize Session \tLevel => 4", LineIndex("Initialize Session \tLevel => 4") + 1), 0);
  MiniBus::UnsubscribeFromEvent(GameEvent::UPDATE_LEVEL, GameEventHandler(&listener, &Listener::OnLevel));

  const auto reports = AnalyticsLines();
  ASSERT_EQ(reports.size(), 5u);  // start 3, end 3, start 4, end 4, start 4
  EXPECT_NE(reports[1].find("\"event\":\"level_end\",\"level\":\"3\",\"success\":true,\"score\":0"),
            std::string::npos)
      << reports[1];
  EXPECT_NE(reports[3].find("\"level\":\"4\",\"success\":false,\"score\":0"), std::string::npos) << reports[3];
}

TEST_F(SessionTest, ScoreIsThePlayersCloneCountAtTheEnd) {
  Boot();
  auto* player = engine::Scene::Active().CreateObject("Player")->AddComponent<PlayerViewController>();
  player->clones.resize(12);  // counted, never touched
  Session()->player = player;
  SetState(SessionState::END);
  player->clones.clear();
  const auto reports = AnalyticsLines();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("\"score\":12"), std::string::npos) << reports[1];
}

TEST_F(SessionTest, TeardownResetsActiveViewsUnderTheRoot) {
  Boot();
  auto& scene = engine::Scene::Active();
  // A pooled view in use under the root, and one under an inactive child of the root.
  ObjectPool::GetInstance().RegisterObject("CameraShakeSource", "shown", 1);
  engine::GameObject* shown = ObjectPool::GetInstance().GetObject("shown");
  auto* shownView = shown->AddComponent<ViewController>();
  shownView->Link();
  shownView->Show();
  engine::GameObject* shelf = scene.CreateObject("Shelf", &main_->transform());
  shelf->SetActive(false);
  engine::GameObject* hidden = ObjectPool::GetInstance().GetObject("shown");
  hidden->AddComponent<ViewController>();
  hidden->transform().SetParent(&shelf->transform());
  hidden->SetActive(true);

  SetState(SessionState::END);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(shown->transform().parent(), ObjectPool::GetInstance().parent());
  EXPECT_EQ(hidden->transform().parent(), &shelf->transform());
  EXPECT_TRUE(hidden->activeSelf());
}

}  // namespace
}  // namespace session_test
