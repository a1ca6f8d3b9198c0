/*
 * Checks that optional controllers can be added to a session by name and that the slide controller
 * steers the player. Names go to AlternateControllers::Install before Boot, because the session's
 * controller list is built there; they follow the standard nine and are destroyed with the
 * session. The installed names are shared state that outlasts a session, so TearDown uninstalls
 * them. The slide test injects finger events, steps a frame and reads the player's sideways
 * velocity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "game/modes/alternate_controllers.h"
#include "game/modes/battle_controller.h"
#include "game/modes/collision_controller.h"
#include "game/modes/endboard_controller.h"
#include "game/modes/enemy_controller.h"
#include "game/modes/fever_mode_controller.h"
#include "game/modes/player_flock_controller.h"
#include "game/modes/power_up_mode_controller.h"
#include "game/modes/slide_input_controller.h"
#include "game/modes/time_scale_controller.h"
#include "game/session/finish/finish_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "tests/game/session/session_fixture.h"

namespace {

using engine::InputScriptEntry;

class InstalledControllersTest : public session_test::SessionTest {
 protected:
  void TearDown() override {
    AlternateControllers::Uninstall();
    SessionTest::TearDown();
  }
  void Install(const std::vector<std::string>& names) {
    std::string error;
    // A fatal assertion returns from this helper alone, so the calling test goes on after a failed
    // install.
    ASSERT_TRUE(AlternateControllers::Install(names, error)) << error;
  }
  static void Finger(InputScriptEntry::Type type, float x, float y = 400.0f) {
    InputScriptEntry e;
    e.type = type;
    e.position = engine::Vec2(x, y);
    // Injected input is taken up by the next Step, so each call is followed by one before anything
    // is checked.
    engine::Input::Inject(e);
  }
  float PlayerVelocityX() { return Session()->player->agent().velocity.x; }
};

TEST_F(InstalledControllersTest, EveryNameIsBuiltAfterTheStandardOnesInTheGivenOrder) {
  std::vector<std::string> all = AlternateControllers::Names();
  ASSERT_EQ(all.size(), 9u);
  Install(all);
  Boot();
  const auto& list = main_->GetSessionController()->controllers();
  ASSERT_EQ(list.size(), 18u);
  EXPECT_NE(dynamic_cast<FinishController*>(list[8].get()), nullptr) << "the standard nine first";
  // The order has to match Names(): entry 0 is list[9], the collision controller is list[15] and
  // the flock controller list[16]. Comparing typeid demands the exact class, where a dynamic_cast
  // would also accept a derived one.
  const std::vector<const std::type_info*> expected = {
      &typeid(FeverModeController),  &typeid(PowerUpModeController), &typeid(TimeScaleController),
      &typeid(SlideInputController), &typeid(BattleController),      &typeid(EnemyController),
      &typeid(CollisionController),  &typeid(PlayerFlockController), &typeid(EndboardController)};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(typeid(*list[9 + i]), *expected[i]) << all[i];
  }
  EXPECT_EQ(dynamic_cast<CollisionController&>(*list[15]).obstacleLayerMask,
            engine::Layers::GetMask({"Obstacle"}));
  EXPECT_EQ(dynamic_cast<PlayerFlockController&>(*list[16]).playerLayerMask,
            engine::Layers::GetMask({"Player"}));
  Step(3);  // every Execute runs, shells included

  // Ending the session destroys them with the rest; the next session builds them again.
  const std::size_t feverHandlers = MiniBus::HandlerCount(GameEvent::FEVER_UPDATED);
  // Other subscribers may listen to these events too, so the counts are compared with their values
  // from before Destroy, and each must drop by exactly one.
  const std::size_t startHandlers = MiniBus::HandlerCount(GameEvent::POWER_MODE_START);
  main_->GetSessionController()->Destroy();
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::FEVER_UPDATED), feverHandlers - 1);
  EXPECT_EQ(MiniBus::HandlerCount(GameEvent::POWER_MODE_START), startHandlers - 1);
}

TEST_F(InstalledControllersTest, AnUnknownNameInstallsNothingAndListsTheKnownOnes) {
  std::string error;
  // The valid first name must not be installed either; the nine controllers after Boot confirm
  // that a list is taken whole or not at all.
  EXPECT_FALSE(AlternateControllers::Install({"FeverModeController", "Nope"}, error));
  EXPECT_NE(error.find("\"Nope\""), std::string::npos) << error;
  for (const std::string& name : AlternateControllers::Names()) {
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  Boot();
  EXPECT_EQ(main_->GetSessionController()->controllers().size(), 9u);
}

TEST_F(InstalledControllersTest, SlideSteersByVelocityFromTheFirstTouchOn) {
  Install({"SlideInputController"});
  Boot();
  ASSERT_EQ(Session()->state(), SessionState::START) << "touches count before play starts";
  ASSERT_NE(Session()->player, nullptr);
  const float half = 1080.0f * 0.5f;

  Finger(InputScriptEntry::Type::Down, 200.0f);
  Step();
  EXPECT_EQ(Session()->inputStartPos, engine::Vec2(200.0f, 400.0f));
  // Half the screen in one frame of 1/60 s: 18 x 1.2 units in that frame.
  Finger(InputScriptEntry::Type::Move, 200.0f + half);
  Step();
  // Half a screen is worth 21.6 units, and covering them in 1/60 s takes a speed of 21.6 x 60 =
  // 1296.
  EXPECT_NEAR(PlayerVelocityX(), 21.6f * 60.0f, 0.05f);
  EXPECT_EQ(Session()->inputLastPos.x, 200.0f + half);
  // A held finger that does not move: no sideways speed; leftward drags steer left, and a
  // drag is never taken as more than one screen width.
  Step();
  EXPECT_FLOAT_EQ(PlayerVelocityX(), 0.0f);
  // The drag is measured from the last position, 740, not from the touch-down point. 108 is a
  // fifth of 540, so the speed is 0.2 x 1296 = 259.2 to the left.
  Finger(InputScriptEntry::Type::Move, 200.0f + half - 108.0f);
  Step();
  EXPECT_NEAR(PlayerVelocityX(), -21.6f * 0.2f * 60.0f, 0.05f);

  // A frame without game time gives no speed at all, not an infinite one.
  engine::Time::setTimeScale(0.0f);
  Finger(InputScriptEntry::Type::Move, 900.0f);
  Step();
  EXPECT_FLOAT_EQ(PlayerVelocityX(), 0.0f);
  engine::Time::setTimeScale(1.0f);
  Finger(InputScriptEntry::Type::Move, 1000.0f);
  Step();
  // Just the direction is checked, so the test leaves open whether movement made while time stood
  // still is carried over.
  EXPECT_GT(PlayerVelocityX(), 0.0f);
  Finger(InputScriptEntry::Type::Up, 1000.0f);
  Step();
  EXPECT_FLOAT_EQ(PlayerVelocityX(), 0.0f) << "lifting the finger stops the slide";
  // The depth part is dropped, while these x and y values pass through unchanged.
  EXPECT_EQ(SlideInputController::AdjustDiff(engine::Vec3(540.0f, 960.0f, 3.0f)),
            engine::Vec3(540.0f, 960.0f, 0.0f));
}

}  // namespace
