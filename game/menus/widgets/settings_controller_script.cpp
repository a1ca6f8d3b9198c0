/*
 * Draws the toggles from the device store each time the panel is enabled, and swaps a toggle's
 * picture when its click handler runs. Those handlers change the picture alone; the store is read
 * here, not written. The credits caption and the logo take turns, and a logo click opens the
 * studio page once its address has passed a check.
 */
#include "game/menus/widgets/settings_controller_script.h"

#include "engine/core/log.h"
#include "engine/platform/open_url.h"
#include "engine/storage/device_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/services/util/haptic_service.h"

namespace {

// A missing button also gives null, so callers need a single test before they touch the image.
engine::Image* ImageOf(engine::Button* button) {
  return button ? button->gameObject().GetComponent<engine::Image>() : nullptr;
}

// The picture for a stored on/off value. The toggles store only 0 and 1; anything else (a
// damaged store) shows the nearer state instead of reading past the two pictures.
std::shared_ptr<engine::Sprite> PictureFor(
    const std::vector<std::shared_ptr<engine::Sprite>>& sprites, const char* key,
    int whenAbsent = 0) {
  // With no pictures `last` would be -1, and no clamped index could be valid.
  if (sprites.empty()) return nullptr;
  int index = engine::DeviceStore::GetInt(key, whenAbsent);
  const int last = static_cast<int>(sprites.size()) - 1;
  // With two pictures, -3 becomes 0 and 7 becomes 1. The warning is built before the clamp so that
  // it can quote the stored value.
  if (index < 0 || index > last) {
    engine::Log::Warning(std::string("SettingsControllerScript: stored \"") + key + "\" is " +
                         std::to_string(index) + ", not 0 or 1: shown as " +
                         (index < 0 ? "0" : std::to_string(last)));
    index = index < 0 ? 0 : last;
  }
  return sprites[static_cast<std::size_t>(index)];
}

void Flip(engine::Button* button, const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
  engine::Image* image = ImageOf(button);
  if (!image || sprites.size() < 2) return;
  // The current state is read from the picture itself: picture 0 turns into picture 1, and
  // anything else, a null sprite included, turns into picture 0. Pointers are compared, which
  // works because SetButtonSprites assigns entries of the same list.
  image->sprite = image->sprite == sprites[0] ? sprites[1] : sprites[0];
}

}  // namespace

void SettingsControllerScript::OnEnable() {
  // Each opening starts from the same view, whatever was showing when the panel was last closed.
  SetButtonSprites();
  if (velmarLogo) velmarLogo->SetActive(true);
  if (creditsText) creditsText->SetActive(false);
}

void SettingsControllerScript::SetButtonSprites() {
  if (engine::Image* image = ImageOf(musicButton))
    image->sprite = PictureFor(MusicSprites, "musicVolume");
  if (engine::Image* image = ImageOf(sfxButton))
    image->sprite = PictureFor(SFXSprites, "sfxVolume");
  // Haptics are on until the player switches them off; nothing writes the key before that.
  if (engine::Image* image = ImageOf(hapticsButton))
    image->sprite = PictureFor(HapticsSprites, HapticService::kEnabledKey, 1);
}

void SettingsControllerScript::OnSFXButtonClicked(engine::Button* button) {
  Flip(button, SFXSprites);
}

void SettingsControllerScript::OnMusicButtonClicked(engine::Button* button) {
  Flip(button, MusicSprites);
}

void SettingsControllerScript::OnHapticsButtonClicked(engine::Button* button) {
  Flip(button, HapticsSprites);
}

void SettingsControllerScript::OnCreditsClicked() {
  // The caption's visibility decides the direction, and the logo is set to its opposite.
  if (creditsText && creditsText->activeInHierarchy()) {
    if (velmarLogo) velmarLogo->SetActive(true);
    creditsText->SetActive(false);
  } else {
    if (velmarLogo) velmarLogo->SetActive(false);
    if (creditsText) creditsText->SetActive(true);
  }
}

void SettingsControllerScript::OnVelmarLogoClicked() {
  std::string why;
  // A refused address is logged with the reason left in `why` and goes no further.
  if (!engine::platform::IsOpenableUrl(studioPageUrl, &why)) {
    engine::Log::Warning("SettingsControllerScript: the studio page \"" + studioPageUrl +
                         "\" is not opened: " + why);
    return;
  }
  engine::platform::OpenUrl(studioPageUrl);
}
