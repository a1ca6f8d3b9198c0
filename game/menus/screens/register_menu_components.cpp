/*
 * Tells the component registry which types the UI templates may name and which of their members
 * can be set from there. One function does it all: engine types, framework types and widgets
 * first, then the menus through menu_fields::RegisterMenu, then the plain components through the
 * registry itself. Each member's string is the key for the member pointer beside it; Ref binds
 * pointers to other objects or components, Field binds plain values.
 */
#include "game/menus/screens/register_menu_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/menus/menu_component_fields.h"
#include "game/menus/screens/end_game_menu.h"
#include "game/menus/screens/in_game_menu.h"
#include "game/menus/screens/list_controller.h"
#include "game/menus/screens/main_menu.h"
#include "game/menus/screens/menu_pulse.h"
#include "game/menus/screens/pause_menu.h"
#include "game/menus/screens/play_button_handler.h"
#include "game/menus/screens/ranking_object.h"
#include "game/menus/screens/rounded_image.h"
#include "game/menus/screens/settings_button_launcher.h"
#include "game/menus/screens/settings_panel.h"
#include "game/menus/screens/store_failure_notice.h"
#include "game/menus/screens/text_shadow.h"
#include "game/menus/widgets/register_widget_components.h"
#include "game/menus/widgets/settings_controller_script.h"

void RegisterMenuComponents() {
  engine::RegisterUiComponents();
  RegisterMenuFrameworkComponents();
  RegisterWidgetComponents();  // the settings panel is built from them
  auto& registry = engine::ComponentRegistry::Get();

  // The quoted names are what templates refer to, so a C++ member can be renamed freely as long as
  // its string stays as it is.
  menu_fields::RegisterMenu<MainMenu>("MainMenu")
      .Ref("levelText", &MainMenu::levelText)
      .Ref("startButton", &MainMenu::startButton)
      .Ref("currencyText", &MainMenu::currencyText);

  // gameData is left out because it is not one of the editor-set members.
  menu_fields::RegisterMenu<InGameMenu>("InGameMenu")
      .Ref("currentLevel", &InGameMenu::currentLevel)
      .Ref("nextLevel", &InGameMenu::nextLevel)
      .Ref("progressBar", &InGameMenu::progressBar)
      .Ref("rankText", &InGameMenu::rankText)
      .Ref("pauseButton", &InGameMenu::pauseButton)
      .Ref("playerMarker", &InGameMenu::playerMarker)
      .Ref("enemyMarker", &InGameMenu::enemyMarker)
      .Ref("markerContainer", &InGameMenu::markerContainer)
      .Field("keepPauseButton", &InGameMenu::keepPauseButton);

  menu_fields::RegisterMenu<PauseMenu>("PauseMenu")
      .Ref("resumeButton", &PauseMenu::resumeButton)
      .Ref("homeButton", &PauseMenu::homeButton);

  // ranking holds several references and so needs RefList; the two colours go through Custom with
  // a ColorField instead of Field.
  menu_fields::RegisterMenu<EndGameMenu>("EndGameMenu")
      .Ref("gameOverText", &EndGameMenu::gameOverText)
      .Ref("continueButton", &EndGameMenu::continueButton)
      .Ref("rankText", &EndGameMenu::rankText)
      .RefList("ranking", &EndGameMenu::ranking)
      .Ref("currencyText", &EndGameMenu::currencyText)
      .Ref("reasonText", &EndGameMenu::reasonText)
      .Ref("coinsText", &EndGameMenu::coinsText)
      .Ref("prizeText", &EndGameMenu::prizeText)
      .Ref("nextButton", &EndGameMenu::nextButton)
      .Ref("retryButton", &EndGameMenu::retryButton)
      .Ref("homeButton", &EndGameMenu::homeButton)
      .Field("countUpSeconds", &EndGameMenu::countUpSeconds)
      .Field("tintResult", &EndGameMenu::tintResult)
      .Custom(menu_fields::ColorField("winColor", &EndGameMenu::winColor))
      .Custom(menu_fields::ColorField("loseColor", &EndGameMenu::loseColor));

  // settings points at a widget script, and backdrop at a whole game object rather than a
  // component.
  menu_fields::RegisterMenu<SettingsPanel>("SettingsPanel")
      .Ref("sfxButton", &SettingsPanel::sfxButton)
      .Ref("musicButton", &SettingsPanel::musicButton)
      .Ref("hapticsButton", &SettingsPanel::hapticsButton)
      .Ref("creditsButton", &SettingsPanel::creditsButton)
      .Ref("logoButton", &SettingsPanel::logoButton)
      .Ref("closeButton", &SettingsPanel::closeButton)
      .Ref("settings", &SettingsPanel::settings)
      .Ref("backdrop", &SettingsPanel::backdrop);
  // Nothing to bind: its Start looks up the Button on its own object.
  registry.Register<SettingsButtonLauncher>("SettingsButtonLauncher");

  registry.Register<PlayButtonHandler>("PlayButtonHandler");
  // Only the template is bound; both row vectors are filled at run time.
  registry.Register<ListController>("ListController")
      .Ref("rowTemplate", &ListController::rowTemplate);
  // RankingObject::name means the caption pointer here, since it hides Component::name().
  registry.Register<RankingObject>("RankingObject")
      .Ref("name", &RankingObject::name)
      .Ref("coin", &RankingObject::coin)
      .Ref("kill", &RankingObject::kill);

  // Left unset, radius is -1 and ring is 0, which gives a filled pill; LateUpdate picks up later
  // changes to either.
  registry.Register<RoundedImage>("RoundedImage")
      .Field("radius", &RoundedImage::radius)
      .Field("ring", &RoundedImage::ring);
  registry.Register<TextShadow>("TextShadow").Ref("source", &TextShadow::source);
  // Without a label the notice's Update returns at once.
  registry.Register<StoreFailureNotice>("StoreFailureNotice")
      .Ref("label", &StoreFailureNotice::label);
  // Both values are read in OnEnable, so a later change takes effect when the component is next
  // enabled.
  registry.Register<MenuPulse>("MenuPulse")
      .Field("scale", &MenuPulse::scale)
      .Field("period", &MenuPulse::period);
}
