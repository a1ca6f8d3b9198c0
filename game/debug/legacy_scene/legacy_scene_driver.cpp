/*
 * Runs one round of the runner game on top of the older menu widgets. OnEnable subscribes to the
 * player events, Start wires the buttons, and OnGameStart resets the counters and opens a run.
 * Input events only note a wanted lane or stick value; Update does the moving, then turns the
 * distance from the start into score, gems and progress. At the course's end EndRun closes the run
 * and puts the runner back, ready for the next start event.
 */
#include "game/debug/legacy_scene/legacy_scene_driver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/debug/behaviours/auto_runner.h"
#include "game/menus/legacy/game_manager.h"
#include "game/menus/legacy/vl_player_events.h"
#include "game/menus/widgets/game_hud_controller.h"
#include "game/menus/widgets/menu_controller.h"
#include "game/menus/widgets/reward_button_script.h"
#include "game/menus/widgets/settings_controller_script.h"
#include "game/services/audio/sound_manager_script.h"
#include "game/services/util/haptic_service.h"

namespace {
using SwipeHandler = engine::Callback<void(engine::Vec2)>;

// A button left unset in the editor is skipped, so a layout may lack some of them.
void OnClick(engine::Button* button, engine::Action action) {
  if (button) button->onClick.AddListener(std::move(action));
}
}  // namespace

void LegacySceneDriver::OnEnable() {
  VLPlayerEvents::OnSwipe.Add(SwipeHandler(this, &LegacySceneDriver::OnSwipe));
  VLPlayerEvents::OnPlayerMove.Add(SwipeHandler(this, &LegacySceneDriver::OnStickMove));
  VLPlayerEvents::OnGameStart.Add(engine::Action(this, &LegacySceneDriver::OnGameStart));
}

void LegacySceneDriver::OnDisable() {
  // Each handler is built anew from the same object and method as in OnEnable, which is what
  // identifies the one to remove. Keep the two lists matched, or a disabled driver goes on
  // receiving events.
  VLPlayerEvents::OnSwipe.Remove(SwipeHandler(this, &LegacySceneDriver::OnSwipe));
  VLPlayerEvents::OnPlayerMove.Remove(SwipeHandler(this, &LegacySceneDriver::OnStickMove));
  VLPlayerEvents::OnGameStart.Remove(engine::Action(this, &LegacySceneDriver::OnGameStart));
}

void LegacySceneDriver::Start() {
  // The widget is checked here because the listener is bound straight to it, not to this driver.
  if (menu) OnClick(playButton, engine::Action(menu, &MenuController::OnPlayButtonClick));
  if (hud) OnClick(pauseButton, engine::Action(hud, &GameHUDController::OnPauseButtonClicked));
  OnClick(settingsButton, engine::Action(this, &LegacySceneDriver::OpenSettings));
  // One button, two listeners: the picture here, the mute and its stored choice in the
  // sound manager.
  OnClick(sfxButton, engine::Action(this, &LegacySceneDriver::ToggleSfx));
  OnClick(musicButton, engine::Action(this, &LegacySceneDriver::ToggleMusic));
  OnClick(hapticsButton, engine::Action(this, &LegacySceneDriver::ToggleHaptics));
  if (settings) {
    OnClick(creditsButton, engine::Action(settings, &SettingsControllerScript::OnCreditsClicked));
    OnClick(logoButton, engine::Action(settings, &SettingsControllerScript::OnVelmarLogoClicked));
  }
  if (runner) startZ_ = runner->position().z;
  if (reward) reward->setText("+0");
}

void LegacySceneDriver::OpenSettings() {
  if (buttonsPanel) buttonsPanel->SetActive(false);
  if (settingsOverlay) settingsOverlay->SetActive(true);
}

// The settings widget and the sound manager are told separately, and each is optional. The manager
// is looked up at every click, so no pointer to it is kept.
void LegacySceneDriver::ToggleSfx() {
  if (settings) settings->OnSFXButtonClicked(sfxButton);
  if (auto* sound = engine::Runtime::Get().scene().FindObjectOfType<SoundManagerScript>())
    sound->ToggleSFX();
}

void LegacySceneDriver::ToggleMusic() {
  if (settings) settings->OnMusicButtonClicked(musicButton);
  if (auto* sound = engine::Runtime::Get().scene().FindObjectOfType<SoundManagerScript>())
    sound->ToggleMusic();
}

void LegacySceneDriver::ToggleHaptics() {
  if (settings) settings->OnHapticsButtonClicked(hapticsButton);
  HapticService::ToggleStoredEnabled();
}

void LegacySceneDriver::OnGameStart() {
  running_ = true;
  scored_ = 0;
  gems_ = 0;
  lane_ = 0;
  // Distance is measured from where the runner stands when the run starts, so this must match the
  // zeroed counters.
  if (runner) startZ_ = runner->position().z;
  if (reward) reward->setText("+0");
}

void LegacySceneDriver::OnSwipe(engine::Vec2 position) {
  if (!running_) return;
  // On a screen 900 wide, x = 200 moves one lane left, 700 one lane right, and 450 changes
  // nothing. The lane stays within -1 to 1.
  const float third = static_cast<float>(engine::Input::screenWidth()) / 3.0f;
  // A press on the left third moves a lane left, on the right third a lane right.
  if (position.x < third) lane_ = std::max(lane_ - 1, -1);
  if (position.x > 2.0f * third) lane_ = std::min(lane_ + 1, 1);
}

void LegacySceneDriver::OnStickMove(engine::Vec2 direction) {
  // Only stored here; the next Update of a running game uses it up.
  stick_ = std::clamp(direction.x, -1.0f, 1.0f);
}

void LegacySceneDriver::Update() {
  GameManager* manager = GameManager::Instance();
  // Any state other than Play freezes steering and scoring but leaves `running_` set, so the run
  // carries on when Play returns.
  if (!running_ || !runner || !manager || manager->getGameState() != GameState::Play) return;
  engine::Vec3 p = runner->position();
  // Small stick values are ignored as noise. A push goes straight to an outer lane, whatever the
  // current one; the middle is reached by a swipe or a new run.
  if (std::abs(stick_) > 0.05f) {
    lane_ = stick_ < 0.0f ? -1 : 1;
    // Cleared so that one stick event counts once and doesn't override later swipes.
    stick_ = 0.0f;
  }
  const float target = static_cast<float>(lane_) * laneWidth;
  const float step = steerSpeed * engine::Time::deltaTime();
  // Moves at most one step and lands exactly on the lane: with a step of 0.4, an x of 2.3 heading
  // for 2.5 moves just 0.2.
  p.x += std::clamp(target - p.x, -step, step);
  runner->setPosition(p);

  const float distance = p.z - startZ_;
  const int metres = static_cast<int>(std::floor(distance));
  // The score takes increments, so only metres not yet counted are added: at 12.7 with 10 scored,
  // 2 more. Falling back takes nothing away.
  if (metres > scored_) {
    manager->IncrementScore(metres - scored_);
    scored_ = metres;
  }
  // One gem for each full spacing: 25 units at a spacing of 10 make 2. A spacing of zero or less
  // gives none and avoids the division.
  const int gems = gemSpacing > 0.0f ? static_cast<int>(distance / gemSpacing) : 0;
  if (gems > gems_) {
    // Passes on only the new gems, while the reward text shows the run's total.
    VLPlayerEvents::OnStarCollected.Invoke(gems - gems_);
    gems_ = gems;
    if (reward) reward->setText("+" + std::to_string(gems_));
  }
  // Sent before the end check, so listeners get the full 1 before the game over events.
  VLPlayerEvents::OnLevelProgress.Invoke(std::clamp(distance / courseLength, 0.0f, 1.0f));
  if (distance >= courseLength) EndRun();
}

void LegacySceneDriver::EndRun() {
  // Cleared before the events go out, so swipes are ignored from here on.
  running_ = false;
  VLPlayerEvents::PlayerDeath.Invoke();  // the score widget stores a new best
  VLPlayerEvents::OnGameOver.Invoke();   // the manager stops; the menu comes back
  if (runner) {
    // Stops the running before the runner goes back to the middle lane at the start, its height
    // kept. The next OnGameStart reads its start from that place.
    if (auto* legs = runner->gameObject().GetComponent<AutoRunner>()) legs->SetRun(false);
    runner->setPosition({0.0f, runner->position().y, startZ_});
  }
}

void RegisterLegacySceneComponents() {
  engine::ComponentRegistry::Get()
      .Register<LegacySceneDriver>("LegacySceneDriver")
      .Ref("playButton", &LegacySceneDriver::playButton)
      .Ref("pauseButton", &LegacySceneDriver::pauseButton)
      .Ref("settingsButton", &LegacySceneDriver::settingsButton)
      .Ref("sfxButton", &LegacySceneDriver::sfxButton)
      .Ref("musicButton", &LegacySceneDriver::musicButton)
      .Ref("hapticsButton", &LegacySceneDriver::hapticsButton)
      .Ref("creditsButton", &LegacySceneDriver::creditsButton)
      .Ref("logoButton", &LegacySceneDriver::logoButton)
      .Ref("settingsOverlay", &LegacySceneDriver::settingsOverlay)
      .Ref("buttonsPanel", &LegacySceneDriver::buttonsPanel)
      .Ref("menu", &LegacySceneDriver::menu)
      .Ref("hud", &LegacySceneDriver::hud)
      .Ref("settings", &LegacySceneDriver::settings)
      .Ref("reward", &LegacySceneDriver::reward)
      .Ref("runner", &LegacySceneDriver::runner)
      .Field("laneWidth", &LegacySceneDriver::laneWidth)
      .Field("courseLength", &LegacySceneDriver::courseLength)
      .Field("gemSpacing", &LegacySceneDriver::gemSpacing)
      .Field("steerSpeed", &LegacySceneDriver::steerSpeed);
}
