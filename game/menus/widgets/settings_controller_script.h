#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

// The settings panel: sound, music and haptics buttons whose pictures show the stored state, a
// credits caption that takes the studio logo's place, and the logo opening the studio's page.
class SettingsControllerScript : public engine::Component {
 public:
  engine::Button* sfxButton = nullptr;
  engine::Button* musicButton = nullptr;
  engine::Button* hapticsButton = nullptr;
  engine::GameObject* velmarLogo = nullptr;
  engine::GameObject* creditsText = nullptr;
  // Index 0 off, 1 on.
  std::vector<std::shared_ptr<engine::Sprite>> SFXSprites;
  std::vector<std::shared_ptr<engine::Sprite>> MusicSprites;
  std::vector<std::shared_ptr<engine::Sprite>> HapticsSprites;
  // The studio's web page: content sets it; only http(s) addresses are opened.
  std::string studioPageUrl;

  void SetButtonSprites();
  void OnSFXButtonClicked(engine::Button* button);
  void OnMusicButtonClicked(engine::Button* button);
  void OnHapticsButtonClicked(engine::Button* button);
  void OnCreditsClicked();
  void OnVelmarLogoClicked();

  void OnEnable() override;
};
