/*
 * Checks the game manager, player progression, input manager, virtual joystick and progress bar
 * against the shared event hub, VLPlayerEvents. A journal subscribes to hub events and turns each
 * raise it hears into a line of text, so one comparison covers both the arguments and the order.
 * Objects are made inactive, given their fields and then activated, since activation is what wakes
 * components and can itself raise events. A journal therefore has to listen before the activation
 * whose events it should catch.
 */
#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "game/menus/legacy/input_manager.h"
#include "game/menus/legacy/player_progression.h"
#include "game/menus/legacy/virtual_joystick_controller.h"
#include "game/menus/widgets/progress_bar_controller.h"
#include "widgets_fixture.h"

using ::testing::ElementsAre;

namespace {

// Records what the hub raises, as text, in order.
struct HubJournal {
  std::vector<std::string> lines;
  void ShowMenu(bool show) { lines.push_back(show ? "ShowMenu(true)" : "ShowMenu(false)"); }
  void Reload() { lines.push_back("ReloadGame"); }
  void Swipe(engine::Vec2 p) {
    // The casts drop fractions, so a point at x 540.5 is journaled as 540.
    lines.push_back("Swipe(" + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)) + ")");
  }
  void Move(engine::Vec2 d) {
    // std::to_string prints six decimals, which is why a half push is expected as 0.500000.
    lines.push_back("Move(" + std::to_string(d.x) + "," + std::to_string(d.y) + ")");
  }
  void MoveEnd() { lines.push_back("MoveEnd"); }
  void Listen() {
    // The hub is given this object's address, so a journal must outlive the raises that may reach
    // it and must not be moved after this call.
    VLPlayerEvents::ShowMenu.Add(engine::Callback<void(bool)>(this, &HubJournal::ShowMenu));
    VLPlayerEvents::ReloadGame.Add(engine::Action(this, &HubJournal::Reload));
    VLPlayerEvents::OnSwipe.Add(engine::Callback<void(engine::Vec2)>(this, &HubJournal::Swipe));
    VLPlayerEvents::OnPlayerMove.Add(engine::Callback<void(engine::Vec2)>(this, &HubJournal::Move));
    VLPlayerEvents::OnPlayerMoveEnd.Add(engine::Action(this, &HubJournal::MoveEnd));
  }
};

}  // namespace

TEST_F(WidgetsTest, GameManagerStatesAndTheEventsOnTheWay) {
  HubJournal journal;
  journal.Listen();
  engine::GameObject* object = Make("Manager");
  auto* manager = object->AddComponent<GameManager>();
  object->SetActive(true);
  EXPECT_THAT(journal.lines, ElementsAre("ShowMenu(true)"));
  Step();  // the first frame enters Menu once more
  EXPECT_THAT(journal.lines, ElementsAre("ShowMenu(true)", "ShowMenu(true)"));
  EXPECT_EQ(manager->getGameState(), GameState::Menu);

  // The second start arrives while the state is already Play and must not launch another play
  // routine, so the count stays 1.
  VLPlayerEvents::OnGameStart.Invoke();
  VLPlayerEvents::OnGameStart.Invoke();
  EXPECT_EQ(manager->getGameState(), GameState::Play);
  EXPECT_EQ(manager->playRoutinesStarted(), 1);

  // Emptying the journal leaves just what the game over raises: the menu first, then the reload
  // request.
  journal.lines.clear();
  VLPlayerEvents::OnGameOver.Invoke();
  EXPECT_THAT(journal.lines, ElementsAre("ShowMenu(true)", "ReloadGame"));
  EXPECT_EQ(manager->getGameState(), GameState::GameOver);
  VLPlayerEvents::OnGameStart.Invoke();
  EXPECT_EQ(manager->getGameState(), GameState::Play);

  // The scale of 0.5 shows that resuming sets 1 outright and does not bring back the value from
  // before the pause.
  engine::Time::setTimeScale(0.5f);
  VLPlayerEvents::OnGamePause.Invoke(true);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  VLPlayerEvents::OnGamePause.Invoke(false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // A second manager takes itself away; the first stays the instance and alone hears events.
  engine::GameObject* second = Make("Second");
  second->AddComponent<GameManager>();
  second->SetActive(true);
  Step();
  EXPECT_EQ(GameManager::Instance(), manager);
  EXPECT_EQ(engine::Runtime::Get().scene().Find("Second"), nullptr);
  EXPECT_EQ(VLPlayerEvents::OnGameStart.count(), 2u);  // do-nothing + the first manager
}

TEST_F(WidgetsTest, PlayerProgressionKeysRangesAndTheDrawWithoutReplacement) {
  engine::GameObject* object = Make("Progression");
  object->AddComponent<PlayerProgression>();
  object->SetActive(true);
  // Values outside the real keys answer -1, at the end marker as well as below zero, while a valid
  // key with nothing stored answers 0.
  EXPECT_EQ(PlayerProgression::GetPlayerProgressData(PlayerDataType::TotalValues), -1);
  EXPECT_EQ(PlayerProgression::GetPlayerProgressData(static_cast<PlayerDataType>(-1)), -1);
  EXPECT_EQ(PlayerProgression::GetPlayerProgressData(PlayerDataType::HighestScore), 0);
  PlayerProgression::SavePlayerProgressData(PlayerDataType::HighestScore, 42);
  PlayerProgression::SavePlayerProgressData(PlayerDataType::TotalValues, 7);  // ignored
  EXPECT_EQ(engine::DeviceStore::GetInt("HighestScore"), 42);
  EXPECT_FALSE(engine::DeviceStore::HasKey("TotalValues"));
  PlayerProgression::SavePlayerLevelData(PlayerDataType::LevelScore, 12, "A+");
  // The level number is appended to the key's name, so LevelScore with 12 becomes LevelScore12 and
  // each level has its own entry.
  EXPECT_EQ(engine::DeviceStore::GetString("LevelScore12"), "A+");
  EXPECT_EQ(PlayerProgression::GetPlayerLevelData(PlayerDataType::LevelScore, 12), "A+");
  EXPECT_EQ(PlayerProgression::GetPlayerLevelData(PlayerDataType::TotalValues, 12), "");

  // The order of the draw is random, so a sorted copy is compared: twelve draws must give 0 to 11
  // once each.
  std::vector<int> drawn;
  for (int i = 0; i < 12; ++i) drawn.push_back(PlayerProgression::GetRandomIndex());
  std::vector<int> sorted = drawn;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_THAT(sorted, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_TRUE(PlayerProgression::randomIndexList.empty());
  // Drawing from the empty list refills it with twelve numbers and removes one, which leaves 11.
  PlayerProgression::GetRandomIndex();  // a new cycle
  EXPECT_EQ(PlayerProgression::randomIndexList.size(), 11u);
}

TEST_F(WidgetsTest, InputManagerTurnsTestKeysAndPressesIntoSwipes) {
  // An odd width shows the rounding: half of 1081 is 540.5, and the s key is expected at 540. The
  // d key gives the full width and f gives 0.
  engine::Input::SetScreenSize(1081, 1920);
  HubJournal journal;
  journal.Listen();
  engine::GameObject* object = Make("Input");
  object->AddComponent<InputManager>();
  object->SetActive(true);
  // Five entries give four swipes, because the press and its release count as one. Both are at the
  // same point, so the test does not tell which of them supplies the position.
  engine::Input::SetScript(engine::ParseInputScript(R"([
    {"frame": 1, "type": "key", "key": "s"}, {"frame": 2, "type": "key", "key": "d"},
    {"frame": 3, "type": "key", "key": "f"}, {"frame": 4, "type": "down", "x": 30, "y": 40},
    {"frame": 5, "type": "up", "x": 30, "y": 40}])")
                               .entries);
  Step(6);
  EXPECT_THAT(journal.lines,
              ElementsAre("Swipe(540,0)", "Swipe(1081,0)", "Swipe(0,0)", "Swipe(30,40)"));
}

TEST_F(WidgetsTest, JoystickKnobFollowsTheDragClampedPerAxisAndCentresOnRelease) {
  HubJournal journal;
  journal.Listen();
  engine::GameObject* pad = Make("Pad");
  pad->AddComponent<engine::RectTransform>()->setSizeDelta({200, 200});
  engine::GameObject* knob = Make("Knob", &pad->transform());
  knob->AddComponent<engine::RectTransform>()->setSizeDelta({60, 60});
  knob->SetActive(true);
  auto* stick = pad->AddComponent<VirtualJoystickController>();
  stick->knob = knob;
  pad->SetActive(true);
  // Half the pad less half the knob, 200 / 2 - 60 / 2 = 70, keeps the knob's edge within the pad
  // along each axis.
  EXPECT_FLOAT_EQ(stick->maxKnobExtension, 70.0f);

  // Drags are measured from the press point. Moving 50 to the right is half of the pad's
  // half-width of 100, so the event carries 0.5 and the knob moves 0.5 x 70 = 35.
  engine::PointerEventData e;
  e.position = {500, 500};
  stick->OnPointerDown(e);
  e.position = {550, 500};
  stick->OnDrag(e);
  EXPECT_EQ(knob->transform().localPosition(), engine::Vec3(35, 0, 0));
  // This drag is (300, -300), which reads as (3, -3). The knob stops at 70 on each axis, but the
  // Move event carries the unclamped values, so listeners can receive more than 1.
  e.position = {800, 200};
  stick->OnDrag(e);
  EXPECT_EQ(knob->transform().localPosition(), engine::Vec3(70, -70, 0));  // a corner of the square
  stick->OnPointerUp(e);
  EXPECT_EQ(knob->transform().localPosition(), engine::Vec3(0, 0, 0));
  EXPECT_THAT(journal.lines,
              ElementsAre("Move(0.500000,0.000000)", "Move(3.000000,-3.000000)", "MoveEnd"));
}

TEST_F(WidgetsTest, DestroyedSubscribersAreNeverCalledAgainEvenWithinARaise) {
  // A handler that destroys the next subscriber during a raise: the copy of the list still
  // names the destroyed bar, which must not be called.
  engine::GameObject* bar = Make("Bar");
  auto* progress = bar->AddComponent<ProgressBarController>();
  struct Killer {
    engine::GameObject* victim;
    void Kill(float) { engine::GameObject::Destroy(victim); }
  } killer{bar};
  // The killer subscribes before the bar is activated, so it comes first in the raise and destroys
  // the bar before the bar's turn.
  VLPlayerEvents::OnLevelProgress.Add(engine::Callback<void(float)>(&killer, &Killer::Kill));
  bar->SetActive(true);
  // Activation has already counted one update, so 1 is the starting value here.
  EXPECT_EQ(progress->countVal, 1);
  VLPlayerEvents::OnLevelProgress.Invoke(0.5f);
  EXPECT_EQ(progress->countVal, 1) << "the destroyed bar heard the raise that destroyed it";
  EXPECT_EQ(VLPlayerEvents::OnLevelProgress.count(), 2u);  // do-nothing + the killer
  // An equal callback built from the same object and method is enough to unsubscribe. Left in
  // place, the killer would try to destroy the freed bar at the next raise.
  VLPlayerEvents::OnLevelProgress.Remove(engine::Callback<void(float)>(&killer, &Killer::Kill));
  Step();  // the bar is freed; a later raise must not reach it (ASan would report it)
  VLPlayerEvents::OnLevelProgress.Invoke(0.7f);
  EXPECT_EQ(VLPlayerEvents::OnLevelProgress.count(), 1u);
}
