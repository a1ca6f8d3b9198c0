/*
 * Follows start-up from the building of Main to the first session, and then the saving of the
 * player record on pause and on destruction. Activating Main brings up the services and loads the
 * player data, while the session itself waits for the first frame. That is why the first test
 * stops at CreateMain and the others use Boot. Results are read from the log, the service locator,
 * the analytics file and the device store.
 */
#include <gtest/gtest.h>

#include "game/services/audio/audio_service.h"
#include "game/services/floatingtext/floating_text.h"
#include "game/services/persistence/file_service.h"
#include "game/services/persistence/game_data_service.h"
#include "game/services/persistence/persistence.h"
#include "game/services/pool/object_pool.h"
#include "game/services/util/camera_shake_source_service.h"
#include "game/services/util/color_service.h"
#include "game/services/util/haptic_service.h"
#include "game/services/util/random_service.h"
#include "session_fixture.h"

namespace session_test {
namespace {

TEST_F(SessionTest, StartUpRunsInOrderWithItsLogLines) {
  CreateMain();
  EXPECT_EQ(Main::Instance(), main_);
  const std::string appLine = "App Name: " + engine::Application::productName() +
                              "   Bundle ID: " + engine::Application::identifier() +
                              "   App Version: " + engine::Application::version();
  // These are searched as substrings, so an entry without its tag, like the audio one, matches
  // whatever stands before it. The last line appears because the store is empty.
  const std::vector<std::string> expected = {
      "<color=#FFFFFF>[GameServices] : Game Initialization Started</color>",
      "<color=#FFFFFF>[GameServices] : " + appLine + "</color>",
      "[Persistence] : Initialization of Persistence Service",
      "[Mono] : Initialization of Mono Service",
      "[FloatingText] : Initialization of Floating Text Service",
      "Initialization of Audio Service",
      "[GameDataService] : Initialization of Game Data Service",
      "<color=#FF1493>[GameDataService] : Created new player</color>",
  };
  int at = 0;
  for (const std::string& line : expected) {
    // Each search starts one past the previous hit, so the lines must come in this order, though
    // others may lie between them. A miss has to stop the test, since -1 would send the next
    // search back to index 0.
    const int found = LineIndex(line, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << line;
    at = found + 1;
  }
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_FALSE(engine::Application::multiTouchEnabled());
  EXPECT_TRUE(ServiceLocator::HasService<Persistence>());
  EXPECT_TRUE(ServiceLocator::HasService<Mono>());
  EXPECT_TRUE(ServiceLocator::HasService<FloatingText>());
  EXPECT_TRUE(ServiceLocator::HasService<AudioService>());
  EXPECT_TRUE(ServiceLocator::HasService<GameDataService>());
  EXPECT_TRUE(ServiceLocator::HasService<HapticService>());
  EXPECT_TRUE(ServiceLocator::HasService<RandomService>());
  EXPECT_TRUE(ServiceLocator::HasService<ColorService>());
  EXPECT_TRUE(ServiceLocator::HasService<CameraShakeSourceService>());
  EXPECT_TRUE(ServiceLocator::HasService<FileService>());
  EXPECT_NE(ServiceLocator::GetService<CameraShakeSourceService>().impulseSource(), nullptr);
  // Every service's OnInit ran: the ones without a log line leave state behind.
  EXPECT_FALSE(ServiceLocator::GetService<ColorService>().colorDict().empty());
  EXPECT_EQ(ServiceLocator::GetService<FileService>().getBasePath(), "LevelData/");

  ASSERT_NE(ObjectPool::GetInstance().parent(), nullptr);
  EXPECT_TRUE(ObjectPool::GetInstance().parent()->gameObject().persistent());
  EXPECT_EQ(Data().playerData()->level(), 1);
  EXPECT_NE(Data().configData(), nullptr);
  EXPECT_EQ(Data().sessionData(), nullptr);  // no session before the first frame
}

TEST_F(SessionTest, FirstFrameStartsASessionInStartWithTheStoredLevel) {
  // Written ahead of Boot so that start-up finds a record and does not create a new player at
  // level 1.
  engine::DeviceStore::SetString("save_game", R"({"Level":3,"level":3})");
  Boot();
  ASSERT_NE(main_->GetSessionController(), nullptr);
  ASSERT_NE(Session(), nullptr);
  EXPECT_EQ(Session()->state(), SessionState::START);
  EXPECT_EQ(Priorities(), (std::vector<int>{10, 1, 1}));
  EXPECT_EQ(TopMenu(), "MainMenu");
  EXPECT_TRUE(SessionSteps());
  EXPECT_GE(LineIndex("[SessionController] : Initialize Session \tLevel => 3"), 0);
  const int init =
      LineIndex("[SessionStateController] : Initialize SessionStateController </color>");
  // Has to be fatal: with init at -1, the comparison below would accept a state line found
  // anywhere in the log.
  ASSERT_GE(init, 0);
  EXPECT_GT(LineIndex("<color=#00FFFF>[SessionStateController] : State changed => START</color>"),
            init);
  const auto reports = AnalyticsLines();
  // One session has started and none has ended, so a second report would mean a repeated start.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("\"event\":\"level_start\",\"level\":\"3\""), std::string::npos)
      << reports[0];
}

TEST_F(SessionTest, RecordIsSavedWhenPausedAndWhenMainIsDestroyed) {
  Boot();
  // Changed in memory only, so the 7 can reach the store only through a save. The later 9 is a
  // different number, which keeps the save at destruction from being mistaken for this one.
  Data().playerData()->hardCurrency = 7;
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_NE(engine::DeviceStore::GetString("save_game").find("\"hardCurrency\":7"),
            std::string::npos);
  engine::Runtime::Get().SetApplicationPaused(false);

  Data().playerData()->hardCurrency = 9;
  // The checks follow without stepping a frame, so saving and clean-up must finish inside this
  // call. From here on main_ points at a destroyed object, and the test uses only
  // Main::Instance(), Host() and the bus.
  engine::GameObject::Destroy(&main_->gameObject());
  EXPECT_NE(engine::DeviceStore::GetString("save_game").find("\"hardCurrency\":9"),
            std::string::npos);
  EXPECT_EQ(Main::Instance(), nullptr);
  // The ended session left nothing on the update host or the bus.
  EXPECT_EQ(Host().pauseListeners().size(), 0u);
  // Exactly zero and not a baseline, because no new session follows once Main is gone.
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::RESUME_BUTTON_CLICK), 0u);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::HOME_BUTTON_CLICK), 0u);
}

}  // namespace
}  // namespace session_test
