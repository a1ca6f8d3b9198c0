/*
 * Drives the menu and in-game widgets through their public handlers, hub events and scripted
 * input, then checks what a player would see, what is stored and what is raised in return. The
 * usual path is to build an inactive object, fill in its fields, activate it, raise an event or
 * call a click handler, and read the text, sprite, scale or active flag. Recorders listen on the
 * hub where outgoing events matter. Stored values are seeded before activation, because widgets
 * such as the gem counter and the settings panel read them as they wake.
 */
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/menus/widgets/close_on_tap_script.h"
#include "game/menus/widgets/game_hud_controller.h"
#include "game/menus/widgets/gem_count_script.h"
#include "game/menus/widgets/menu_controller.h"
#include "game/menus/widgets/progress_bar_controller.h"
#include "game/menus/widgets/random_button_movement.h"
#include "game/menus/widgets/score_view_script.h"
#include "game/menus/widgets/settings_controller_script.h"
#include "widgets_fixture.h"

using ::testing::ElementsAre;

namespace {

struct Recorder {
  std::vector<std::string> lines;
  void Flag(const char* what, bool on) {
    lines.push_back(std::string(what) + (on ? "(true)" : "(false)"));
  }
  void Pause(bool on) { Flag("Pause", on); }
  void Menu(bool on) { Flag("ShowMenu", on); }
  void Start() { lines.push_back("GameStart"); }
  void NewBest() { lines.push_back("NewBest"); }
};

// Tests compare sprites by pointer, so it does not matter that the pictures are the same white
// pixel.
std::shared_ptr<engine::Sprite> Pixel(const std::string& name) {
  return engine::Sprite::Create(name, 1, 1, {255, 255, 255, 255});
}

}  // namespace

TEST_F(WidgetsTest, ScoreAnnouncesANewBestOnceAndStoresItAtDeath) {
  struct Case {
    int storedBest;
    // Amounts added to the score, not totals: 10, 20, 21, 9 runs through 10, 30, 51 and 60.
    std::vector<int> increments;
    int announcements;
    int storedAfter;
  };
  const Case cases[] = {
      {50, {10, 20, 21, 9}, 1, 60},  // 51 beats 50 once; 60 announces nothing more
      {0, {5, 100}, 0, 105},         // a first-ever run never announces
      {200, {10}, 0, 200},           // below the best: nothing stored
  };
  for (const Case& c : cases) {
    // Each case needs a fresh scene and hub, or the previous label would go on hearing the
    // increments. The store is not emptied here, so the best score is written again below.
    Reset();
    engine::DeviceStore::SetInt("bestScore", c.storedBest);
    Recorder recorder;
    VLPlayerEvents::OnNewHighScore.Add(engine::Action(&recorder, &Recorder::NewBest));
    engine::GameObject* label = Make("Score");
    label->AddComponent<engine::Text>();
    auto* score = label->AddComponent<ScoreViewScript>();
    label->SetActive(true);
    Step();
    for (int v : c.increments) GameManager::OnScoreIncremented.Invoke(v);
    EXPECT_EQ(static_cast<int>(recorder.lines.size()), c.announcements) << c.storedBest;
    // Storing waits for death. In the second case the total of 105 passes the stored 0 and is
    // saved, though no announcement was made.
    VLPlayerEvents::PlayerDeath.Invoke();
    EXPECT_EQ(engine::DeviceStore::GetInt("bestScore"), c.storedAfter) << c.storedBest;
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, std::to_string(score->scoreValue()));
  }
}

TEST_F(WidgetsTest, GemsAddUpAreStoredAndThePopOvershootsThenSettlesExactly) {
  engine::DeviceStore::SetInt("GemsCollected", 10);
  engine::GameObject* label = Make("Gems");
  label->AddComponent<engine::RectTransform>();
  label->AddComponent<engine::Text>();
  auto* gems = label->AddComponent<GemCountScript>();
  label->SetActive(true);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "10");
  // The collected amount is added to the stored 10 and saved at once, without waiting for a death
  // as the best score does.
  VLPlayerEvents::OnStarCollected.Invoke(3);
  EXPECT_EQ(gems->gemCount(), 13);
  EXPECT_EQ(engine::DeviceStore::GetInt("GemsCollected"), 13);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "13");
  // Sampling comes before each step, so the scale left by the raise itself is included. Thirty
  // frames are half a second, by which time the pop must have ended.
  float peak = 0.0f;
  for (int i = 0; i < 30; ++i) {
    peak = std::max(peak, label->transform().localScale().x);
    Step();
  }
  EXPECT_NEAR(peak, 1.48f, 1e-4f);
  // Exact equality is intended: the animation must land on 1 itself, not merely close to it.
  EXPECT_EQ(label->transform().localScale(), engine::Vec3(1.0f));
}

TEST_F(WidgetsTest, SettingsPicturesFollowTheStoreAndTheClicksAndBadStoredValuesAreClamped) {
  auto off = Pixel("off"), on = Pixel("on");
  // Builds a panel with just the music button and sprites set, so activation has to cope with the
  // haptics button being unset.
  auto makePanel = [&](int musicStored) {
    engine::DeviceStore::SetInt("musicVolume", musicStored);
    engine::GameObject* panel = Make("Settings");
    engine::GameObject* music = Make("Music", &panel->transform());
    music->AddComponent<engine::Image>();
    auto* button = music->AddComponent<engine::Button>();
    music->SetActive(true);
    engine::GameObject* logo = Make("Logo", &panel->transform());
    engine::GameObject* credits = Make("Credits", &panel->transform());
    auto* s = panel->AddComponent<SettingsControllerScript>();
    s->musicButton = button;
    // Index 0 is the off picture and index 1 the on picture, matching the stored 0 and 1.
    s->MusicSprites = {off, on};
    s->velmarLogo = logo;
    s->creditsText = credits;
    panel->SetActive(true);
    return s;
  };
  SettingsControllerScript* s = makePanel(1);
  engine::Image* image = s->musicButton->gameObject().GetComponent<engine::Image>();
  EXPECT_EQ(image->sprite, on);
  s->OnMusicButtonClicked(s->musicButton);
  EXPECT_EQ(image->sprite, off);
  s->OnMusicButtonClicked(s->musicButton);
  EXPECT_EQ(image->sprite, on);

  s->OnCreditsClicked();
  EXPECT_FALSE(s->velmarLogo->activeSelf());
  EXPECT_TRUE(s->creditsText->activeSelf());
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);  // enabling again starts with the logo
  EXPECT_TRUE(s->velmarLogo->activeSelf());
  EXPECT_FALSE(s->creditsText->activeSelf());

  // 7 is clamped to 1 and shows on, -1 is clamped to 0 and shows off. The capture starts before
  // the panel is built because the warning comes while the panel is set up.
  for (int stored : {7, -1}) {
    engine::LogCapture log;
    SettingsControllerScript* bad = makePanel(stored);
    EXPECT_EQ(bad->musicButton->gameObject().GetComponent<engine::Image>()->sprite,
              stored < 0 ? off : on);
    EXPECT_TRUE(log.Contains("musicVolume")) << stored;
  }
}

// Haptics have no stored value until the player first switches them: the picture shows on.
TEST_F(WidgetsTest, HapticsPictureIsOnUntilOffIsStored) {
  auto off = Pixel("off"), on = Pixel("on");
  engine::GameObject* panel = Make("Settings");
  engine::GameObject* haptics = Make("Haptics", &panel->transform());
  haptics->AddComponent<engine::Image>();
  auto* button = haptics->AddComponent<engine::Button>();
  auto* s = panel->AddComponent<SettingsControllerScript>();
  s->hapticsButton = button;
  s->HapticsSprites = {off, on};
  panel->SetActive(true);
  engine::Image* image = haptics->GetComponent<engine::Image>();
  EXPECT_EQ(image->sprite, on);
  // With nothing stored the setting counts as on, so the first click has to turn it off.
  s->OnHapticsButtonClicked(button);
  EXPECT_EQ(image->sprite, off);
  // The store is written directly here, so SetButtonSprites is called to read it again.
  engine::DeviceStore::SetInt("hapticsEnabled", 1);
  s->SetButtonSprites();
  EXPECT_EQ(image->sprite, on);
  engine::DeviceStore::SetInt("hapticsEnabled", 0);
  s->SetButtonSprites();
  EXPECT_EQ(image->sprite, off);
}

TEST_F(WidgetsTest, TheStudioPageOpensOnlyForAPlainWebAddress) {
  engine::Application::setHeadless(true);
  engine::GameObject* panel = Make("Settings");
  auto* s = panel->AddComponent<SettingsControllerScript>();
  panel->SetActive(true);
  // An http or https prefix is not sufficient: the third and fourth entries have one and are
  // refused, the fourth with a space in its path. Other schemes and an empty string are refused
  // too.
  for (const char* hostile :
       {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/\"; rm -rf ~",
        "http://a.example/x y", "", "ftp://a.example"}) {
    // A new capture per address keeps an earlier refusal from satisfying the check.
    engine::LogCapture log;
    s->studioPageUrl = hostile;
    s->OnVelmarLogoClicked();
    EXPECT_TRUE(log.Contains("is not opened")) << hostile;
  }
  engine::LogCapture log;
  s->studioPageUrl = "https://studio.example/games";
  s->OnVelmarLogoClicked();
  EXPECT_FALSE(log.Contains("is not opened"));
}

TEST_F(WidgetsTest, CloseOnTapClosesOnlyForReleasesOutsideThePanel) {
  engine::GameObject* overlay = Make("Overlay");
  engine::GameObject* panel = Make("Panel", &overlay->transform());
  panel->AddComponent<engine::RectTransform>()->setSizeDelta({200, 200});
  // With a size of 200 centred on (500, 500) the panel spans 400 to 600 on both axes, so (520,
  // 480) is inside and (50, 50) is outside.
  panel->transform().setPosition({500, 500, 0});
  panel->SetActive(true);
  engine::GameObject* buttons = Make("Buttons");
  auto* closer = overlay->AddComponent<CloseOnTapScript>();
  closer->SettingsPanel = panel;
  closer->buttonsPanel = buttons;
  overlay->SetActive(true);
  Step();

  engine::LogCapture log;
  engine::Input::SetScript(engine::ParseInputScript(R"([
    {"frame": 3, "type": "down", "x": 520, "y": 480}, {"frame": 4, "type": "up", "x": 520, "y": 480},
    {"frame": 6, "type": "down", "x": 50, "y": 50}, {"frame": 7, "type": "up", "x": 50, "y": 50}])")
                               .entries);
  // Script frames count from the start of the runtime. One frame has already run, so three more
  // reach the release in frame 4 and the next three reach the one in frame 7.
  Step(3);
  EXPECT_TRUE(log.Contains("inside settings"));
  EXPECT_TRUE(overlay->activeSelf());
  Step(3);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(buttons->activeSelf());
}

TEST_F(WidgetsTest, PauseButtonTogglesThePanelAndTheHubPause) {
  Recorder recorder;
  VLPlayerEvents::OnGamePause.Add(engine::Callback<void(bool)>(&recorder, &Recorder::Pause));
  engine::GameObject* hud = Make("Hud");
  engine::GameObject* pause = Make("PausePanel", &hud->transform());
  auto* controller = hud->AddComponent<GameHUDController>();
  controller->pausePanel = pause;
  hud->SetActive(true);
  // The panel starts inactive, so the first click opens it and raises a pause. No GameManager is
  // in the scene, so the event is checked and not the time scale.
  controller->OnPauseButtonClicked();
  EXPECT_TRUE(pause->activeSelf());
  controller->OnPauseButtonClicked();
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_THAT(recorder.lines, ElementsAre("Pause(true)", "Pause(false)"));
}

TEST_F(WidgetsTest, ProgressCounterShowsTheUpdatesBeforeTheCurrentOne) {
  engine::GameObject* bar = Make("Bar");
  engine::GameObject* fill = Make("Fill", &bar->transform());
  auto* image = fill->AddComponent<engine::Image>();
  engine::GameObject* label = Make("Count", &bar->transform());
  auto* count = label->AddComponent<engine::Text>();
  auto* progress = bar->AddComponent<ProgressBarController>();
  progress->progressImage = image;
  progress->count = count;
  fill->SetActive(true);
  label->SetActive(true);
  bar->SetActive(true);
  // Activation shows 0 and moves the counter to 1. The first raise therefore shows 1, because the
  // label gets the count from before the increase.
  EXPECT_EQ(count->text, "0");
  VLPlayerEvents::OnLevelProgress.Invoke(0.25f);
  EXPECT_EQ(count->text, "1");
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(WidgetsTest, MenuControllerSetsItsPaceWhileEnabledAndStartsTheGame) {
  // Application settings are not part of the fixture's reset, so known values are set first. They
  // differ from the menu's 30 without vsync, so both the change and the return show.
  engine::Application::setTargetFrameRate(60);
  engine::Application::setVSync(true);
  Recorder recorder;
  VLPlayerEvents::ShowMenu.Add(engine::Callback<void(bool)>(&recorder, &Recorder::Menu));
  VLPlayerEvents::OnGameStart.Add(engine::Action(&recorder, &Recorder::Start));
  engine::GameObject* menu = Make("Menu");
  engine::GameObject* container = Make("Container", &menu->transform());
  container->SetActive(true);
  auto* controller = menu->AddComponent<MenuController>();
  controller->menuContainer = container;
  menu->SetActive(true);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_FALSE(engine::Application::vSync());
  controller->OnPlayButtonClick();
  // The menu has to be told to hide before the game starts; the comparison fails if the two swap.
  EXPECT_THAT(recorder.lines, ElementsAre("ShowMenu(false)", "GameStart"));
  EXPECT_FALSE(container->activeSelf());
  menu->SetActive(false);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_TRUE(engine::Application::vSync());
}

TEST_F(WidgetsTest, IdleButtonMotionStepsAroundACircleAndPulses) {
  engine::GameObject* button = Make("Button");
  button->AddComponent<engine::RectTransform>();
  button->AddComponent<RandomButtonMovement>();
  button->transform().setPosition({100, 100, 0});
  button->SetActive(true);
  Step();  // its first frame starts both routines
  // The circle has radius 5 and its centre lies 5 to the right of the start, at (105, 100). The
  // first step lands on its rightmost point, x = 105 + 5 = 110.
  EXPECT_NEAR(button->transform().position().x, 110.0f, 1e-3f);
  float peak = 1.0f;
  for (int i = 0; i < 40; ++i) {
    Step();
    peak = std::max(peak, button->transform().localScale().x);
  }
  // The pulse should come near 1.05 without passing it; the bounds leave room for frames that miss
  // the exact peak and for rounding.
  EXPECT_GT(peak, 1.04f);
  EXPECT_LT(peak, 1.0501f);
  // Wherever the button is by now, its distance from the centre must still be 5, so the test needs
  // no exact angle.
  const engine::Vec3 p = button->transform().position();
  EXPECT_NEAR(glm::length(p - engine::Vec3(105, 100, 0)), 5.0f, 1e-3f);
}
