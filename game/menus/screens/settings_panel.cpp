#include "game/menus/screens/settings_panel.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/device_store.h"
#include "engine/ui/button.h"
#include "game/menus/i_menu_manager.h"
#include "game/menus/widgets/close_on_tap_script.h"
#include "game/menus/widgets/settings_controller_script.h"
#include "game/services/audio/audio_service.h"
#include "game/services/audio/sound_manager_script.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"

namespace {

SoundManagerScript* SoundManager() {
  return engine::Runtime::Get().scene().FindObjectOfType<SoundManagerScript>();
}

// The service's own mute follows the sound manager's stored choice, so effects played
// through either are silenced together and the choice survives a restart.
void FollowStoredChoice() {
  if (!ServiceLocator::HasService<AudioService>()) return;
  auto& audio = ServiceLocator::GetService<AudioService>();
  audio.MuteEffects(engine::DeviceStore::GetInt(SoundManagerScript::kSfxKey, 1) == 0);
  audio.MuteMusic(engine::DeviceStore::GetInt(SoundManagerScript::kMusicKey, 1) == 0);
}

}  // namespace

void SettingsPanel::Start() {
  if (sfxButton) sfxButton->onClick.AddListener(engine::Action(this, &SettingsPanel::OnSfxButton));
  if (musicButton)
    musicButton->onClick.AddListener(engine::Action(this, &SettingsPanel::OnMusicButton));
  if (hapticsButton)
    hapticsButton->onClick.AddListener(engine::Action(this, &SettingsPanel::OnHapticsButton));
  if (settings && creditsButton) {
    creditsButton->onClick.AddListener(
        engine::Action(settings, &SettingsControllerScript::OnCreditsClicked));
  }
  if (settings && logoButton) {
    logoButton->onClick.AddListener(
        engine::Action(settings, &SettingsControllerScript::OnVelmarLogoClicked));
  }
  if (closeButton) closeButton->onClick.AddListener(engine::Action(this, &SettingsPanel::Close));
}

void SettingsPanel::OnBeforeAppear() {
  Menu::OnBeforeAppear();
  // The menus are built before the sound manager has written its first choice: every
  // opening shows the stored state as it is now, with the studio logo in front.
  if (settings) {
    settings->SetButtonSprites();
    if (settings->velmarLogo) settings->velmarLogo->SetActive(true);
    if (settings->creditsText) settings->creditsText->SetActive(false);
  }
}

void SettingsPanel::Open(engine::GameObject* opener) {
  opener_ = opener;
  if (backdrop) {
    if (auto* closer = backdrop->GetComponent<CloseOnTapScript>()) closer->buttonsPanel = opener;
    backdrop->SetActive(true);
  }
  if (opener) opener->SetActive(false);
  if (IMenuManager* manager = menuManager()) manager->Present<SettingsPanel>();
}

void SettingsPanel::OnSfxButton() {
  if (settings) settings->OnSFXButtonClicked(sfxButton);
  if (SoundManagerScript* sound = SoundManager()) sound->ToggleSFX();
  FollowStoredChoice();
}

void SettingsPanel::OnMusicButton() {
  if (settings) settings->OnMusicButtonClicked(musicButton);
  if (SoundManagerScript* sound = SoundManager()) sound->ToggleMusic();
  FollowStoredChoice();
}

void SettingsPanel::OnHapticsButton() {
  if (settings) settings->OnHapticsButtonClicked(hapticsButton);
  HapticService::ToggleStoredEnabled();
}

void SettingsPanel::Close() {
  if (engine::GameObject* opener = opener_.get()) opener->SetActive(true);
  if (IMenuManager* manager = menuManager()) manager->Close<SettingsPanel>();
}

void SettingsPanel::Update() {
  // The backdrop's tap-outside script switched itself off (and brought the opener back):
  // the menu stack follows, and the backdrop is ready for the next opening.
  if (backdrop && !backdrop->activeSelf()) {
    backdrop->SetActive(true);
    Close();
  }
}
