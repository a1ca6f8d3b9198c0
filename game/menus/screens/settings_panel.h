#pragma once
#include "engine/core/game_object.h"
#include "game/menus/menu.h"

namespace engine {
class Button;
}
class CloseOnTapScript;
class SettingsControllerScript;

// The game's settings popup over the main menu: sound and music toggles (their pictures and
// the sound manager's stored mute), the haptics toggle (HapticService's stored setting), credits
// and the studio logo. A tap outside the card closes it, as does its close button.
class SettingsPanel : public Menu {
 public:
  // Editor-set.
  engine::Button* sfxButton = nullptr;
  engine::Button* musicButton = nullptr;
  engine::Button* hapticsButton = nullptr;
  engine::Button* creditsButton = nullptr;
  engine::Button* logoButton = nullptr;
  engine::Button* closeButton = nullptr;
  SettingsControllerScript* settings = nullptr;
  // The full-screen backdrop whose tap-outside script deactivates it.
  engine::GameObject* backdrop = nullptr;

  // Shows the panel; `opener` (the button that opened it) is hidden meanwhile and comes back
  // when the panel closes.
  void Open(engine::GameObject* opener);
  void OnSfxButton();
  void OnMusicButton();
  void OnHapticsButton();
  void Close();

  void OnBeforeAppear() override;
  void Start() override;
  void Update() override;
  const char* typeName() const override { return "SettingsPanel"; }

 private:
  engine::Ref<engine::GameObject> opener_;
};
