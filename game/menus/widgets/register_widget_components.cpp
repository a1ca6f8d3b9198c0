/*
 * Registers the widget classes under string names and binds their content-facing members. Pointers
 * to objects and components go through Ref, plain values through Field, and the three sprite lists
 * of the settings panel through a FieldInfo built here, whose setter turns a JSON array of paths
 * into loaded sprites.
 */
#include "game/menus/widgets/register_widget_components.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/menus/widgets/close_on_tap_script.h"
#include "game/menus/widgets/game_hud_controller.h"
#include "game/menus/widgets/gem_count_script.h"
#include "game/menus/widgets/instruction_controller.h"
#include "game/menus/widgets/menu_controller.h"
#include "game/menus/widgets/progress_bar_controller.h"
#include "game/menus/widgets/random_button_movement.h"
#include "game/menus/widgets/reward_button_script.h"
#include "game/menus/widgets/score_view_script.h"
#include "game/menus/widgets/settings_controller_script.h"

namespace {

using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

// A list of sprite resource paths, e.g. ["Sprites/MusicOff", "Sprites/MusicOn"].
engine::FieldInfo SpriteListField(std::string name, SpriteList SettingsControllerScript::*member) {
  // Both lambdas capture the member pointer by value, so one function serves all three lists and
  // nothing refers to this call's locals once it has returned.
  engine::FieldInfo f;
  f.name = std::move(name);
  f.kind = "list";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    if (!j.is_array()) {
      error = "expected a list of sprite resource paths";
      return false;
    }
    // Sprites gather in a local list first, so a bad entry leaves the component's current list as
    // it was. If the second of three paths fails to load, the first sprite goes with the local and
    // the setter answers false.
    SpriteList out;
    for (const auto& item : j) {
      if (!item.is_string()) {
        error = "expected a sprite resource path in the list";
        return false;
      }
      auto sprite = engine::Sprite::Load(item.get<std::string>());
      if (!sprite) {
        error = "no sprite at \"" + item.get<std::string>() + "\"";
        return false;
      }
      out.push_back(std::move(sprite));
    }
    // The cast is unchecked, so this field belongs on SettingsControllerScript alone, the class
    // that the member pointer's type already names. An empty array gets this far too and clears
    // the list.
    static_cast<SettingsControllerScript&>(c).*member = std::move(out);
    return true;
  };
  // Reads back what name() gives for each sprite, with a JSON null for an empty slot so that the
  // others keep their positions. Feeding the result to the setter works only if those names are
  // loadable paths and no slot is null.
  f.get = [member](const engine::Component& c) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& s : static_cast<const SettingsControllerScript&>(c).*member) {
      out.push_back(s ? nlohmann::json(s->name()) : nlohmann::json());
    }
    return out;
  };
  return f;
}

}  // namespace

void RegisterWidgetComponents() {
  // The strings are written apart from the C++ identifiers: renaming a member in code leaves its
  // registered name alone, and data that uses the string still matches.
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<GameHUDController>("GameHUDController")
      .Ref("touchGlass", &GameHUDController::touchGlass)
      .Ref("gameHUDPanel", &GameHUDController::gameHUDPanel)
      .Ref("pausePanel", &GameHUDController::pausePanel)
      .Ref("newHighScore", &GameHUDController::newHighScore)
      .Ref("starAnimator", &GameHUDController::starAnimator);
  registry.Register<ProgressBarController>("ProgressBarController")
      .Ref("progressImage", &ProgressBarController::progressImage)
      .Ref("count", &ProgressBarController::count);
  // Nothing to bind, as the text is taken from the widget's own game object in Start.
  registry.Register<ScoreViewScript>("ScoreViewScript");
  registry.Register<GemCountScript>("GemCountScript").Field("_animate", &GemCountScript::_animate);
  // isActive is left out because OnEnable sets it to true whatever its earlier value.
  registry.Register<InstructionController>("InstructionController")
      .Ref("rightArrowContainer", &InstructionController::rightArrowContainer)
      .Ref("leftArrowContainer", &InstructionController::leftArrowContainer)
      .Field("timeBetweenSpawn", &InstructionController::timeBetweenSpawn)
      .Ref("hand", &InstructionController::hand)
      .Field("lightUpDuration", &InstructionController::lightUpDuration)
      .Field("lightUpInterval", &InstructionController::lightUpInterval);
  // The order inside each sprite list matters, since the stored value is used as the index: the
  // off picture comes first, then the on picture.
  registry.Register<SettingsControllerScript>("SettingsControllerScript")
      .Ref("sfxButton", &SettingsControllerScript::sfxButton)
      .Ref("musicButton", &SettingsControllerScript::musicButton)
      .Ref("hapticsButton", &SettingsControllerScript::hapticsButton)
      .Ref("velmarLogo", &SettingsControllerScript::velmarLogo)
      .Ref("creditsText", &SettingsControllerScript::creditsText)
      .Custom(SpriteListField("SFXSprites", &SettingsControllerScript::SFXSprites))
      .Custom(SpriteListField("MusicSprites", &SettingsControllerScript::MusicSprites))
      .Custom(SpriteListField("HapticsSprites", &SettingsControllerScript::HapticsSprites))
      .Field("studioPageUrl", &SettingsControllerScript::studioPageUrl);
  registry.Register<CloseOnTapScript>("CloseOnTapScript")
      .Ref("SettingsPanel", &CloseOnTapScript::SettingsPanel)
      .Ref("buttonsPanel", &CloseOnTapScript::buttonsPanel);
  registry.Register<RewardButtonScript>("RewardButtonScript")
      .Ref("rewardText", &RewardButtonScript::rewardText);
  // The RectTransform is looked up in Awake, and radius and step are constants, so no member is
  // bound.
  registry.Register<RandomButtonMovement>("RandomButtonMovement");
  registry.Register<MenuController>("MenuController")
      .Ref("startButton", &MenuController::startButton)
      .Ref("menuContainer", &MenuController::menuContainer);
}
