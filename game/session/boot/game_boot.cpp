/*
 * Registers the component types and then builds a scene by cloning its template. Start builds the
 * game scene and can overwrite the stored level; StartScene builds a named content scene and
 * brings up analytics, services and the object pool itself. Both register first, because templates
 * refer to components by registered type. They report failure differently: Start logs it and
 * returns false, while StartScene hands back a line of text for its caller to report.
 */
#include "game/session/boot/game_boot.h"

#include "engine/anim/register_anim_components.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/destruction/destructible_body.h"
#include "engine/physics/physics.h"
#include "engine/platform/analytics.h"
#include "engine/render/register_render_components.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_components.h"
#include "game/debug/animation_scene/register_animation_scene_components.h"
#include "game/debug/balldrop/ball_drop.h"
#include "game/debug/behaviours/register_behaviour_components.h"
#include "game/debug/devtools/register_dev_tool_components.h"
#include "game/debug/editor_scene/register_editor_scene_components.h"
#include "game/debug/effects_scene/register_effects_scene_components.h"
#include "game/debug/imageeffects/image_effect_switcher.h"
#include "game/debug/maze_scene/register_maze_scene_components.h"
#include "game/debug/showcase/register_showcase_components.h"
#include "game/debug/steering_scene/register_steering_scene_components.h"
#include "game/effects/register_effect_components.h"
#include "game/imageeffects/register_image_effect_components.h"
#include "game/maze/register_maze_components.h"
#include "game/menus/menu_component_fields.h"
#include "game/debug/legacy_scene/legacy_scene_driver.h"
#include "game/menus/legacy/register_legacy_components.h"
#include "game/menus/screens/register_menu_components.h"
#include "game/menus/widgets/register_widget_components.h"
#include "game/services/audio/register_audio_components.h"
#include "game/services/core/service_locator.h"
#include "game/services/persistence/game_data_service.h"
#include "game/services/pool/object_pool.h"
#include "game/services/pool/pooled_object_mono_extension.h"
#include "game/services/util/register_util_components.h"
#include "game/session/game_services.h"
#include "game/session/feedback/register_feedback_components.h"
#include "game/session/finish/register_finish_components.h"
#include "game/session/presentation/register_presentation_components.h"
#include "game/session/level/register_level_components.h"
#include "game/session/main.h"
#include "game/session/register_session_components.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/animation/register_animation_components.h"
#include "game/views/characters/register_character_view_components.h"
#include "game/views/effects/register_player_effect_components.h"
#include "game/views/elements/register_element_components.h"
#include "game/views/obstacles/register_obstacle_components.h"
#include "game/views/register_view_components.h"

// Start and StartScene each run this whole list, so a process that calls both registers everything
// twice, and a register function added here has to tolerate that. A component type that scene
// content names needs its register call in this list before any template using it is loaded.
void GameBoot::RegisterAllComponents() {
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterUiComponents();
  engine::RegisterAnimComponents();
  engine::RegisterAudioComponents();
  engine::RegisterDestructionComponents();
  RegisterPoolComponents();
  RegisterUtilComponents();
  RegisterAudioServiceComponents();
  RegisterViewComponents();
  RegisterCharacterViewComponents();
  RegisterObstacleComponents();
  RegisterAnimationComponents();
  RegisterBehaviourComponents();
  RegisterPlayerEffectComponents();
  RegisterAnimationSceneComponents();
  RegisterElementComponents();
  RegisterShowcaseComponents();
  RegisterLevelComponents();
  RegisterRingComponents();
  RegisterMenuFrameworkComponents();
  RegisterMenuComponents();
  RegisterLegacyComponents();
  RegisterWidgetComponents();
  RegisterLegacySceneComponents();
  RegisterSessionComponents();
  RegisterFinishComponents();
  RegisterMazeComponents();
  RegisterEffectComponents();
  RegisterSteeringSceneComponents();
  RegisterMazeSceneComponents();
  RegisterEffectsSceneComponents();
  RegisterFeedbackComponents();
  RegisterPresentationComponents();
  RegisterEditorSceneComponents();
  RegisterDevToolComponents();
  RegisterImageEffectComponents();
  RegisterBallDropComponents();
  RegisterImageEffectSceneComponents();
}

std::string GameBoot::StartScene(const std::string& name) {
  RegisterAllComponents();
  const std::string path = "Scenes/" + name;
  // The loader's own line says what is wrong; it becomes the one line the caller reports.
  std::string fault;
  // Keeps only the first error, since later ones tend to follow from it. The sink holds a
  // reference to the local `fault`, so it has to be removed before this function returns.
  const int sink = engine::Log::AddSink([&fault](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error && fault.empty()) fault = text;
  });
  // The console is silent only while the template loads, so that a fault is not printed there and
  // then reported again from the returned text.
  engine::Log::SetConsoleEnabled(false);
  // Loading the template before cloning it lets a broken scene return early, before analytics,
  // services or the pool have been started.
  const bool loaded = engine::Resources::LoadTemplate(path) != nullptr;
  engine::Log::SetConsoleEnabled(true);
  engine::Log::RemoveSink(sink);
  if (!loaded) {
    // With no captured error, a scene called "Foo" yields: scene "Foo": cannot be built.
    return "scene \"" + name + "\": " + (fault.empty() ? "cannot be built" : fault);
  }
  // These three come before the clone so that they are ready when the scene's objects come to
  // life.
  engine::platform::Analytics::Initialize(engine::Application::persistentDataPath());
  GameServices::Initialize();
  ObjectPool::GetInstance().Init();
  // The sink is gone by now, so a failure at this stage returns only the general text.
  if (!engine::Resources::CloneTemplate(path)) return "scene \"" + name + "\": cannot be built";
  return {};
}

bool GameBoot::Start(int level) {
  RegisterAllComponents();
  engine::GameObject* root = engine::Resources::CloneTemplate(kScenePath);
  // A successful clone is not enough: the scene must also have produced a Main, because the level
  // override below reaches the game data through it.
  if (!root || !Main::Instance()) {
    engine::Log::Error(std::string("GameBoot: the game scene \"") + kScenePath +
                       "\" could not be built");
    return false;
  }
  // Zero, the default, and negative levels leave the stored progress as it is.
  if (level > 0) {
    GameData& data = Main::Instance()->GetGameData();
    data.playerData()->setLevel(level);
    // The override is saved at once, so it outlasts this run: after Start(7) the stored player
    // level is 7, not just the level of this session. The save uses GameDataService, which Start
    // does not set up itself, so the service must be available once the scene has been cloned.
    ServiceLocator::GetService<GameDataService>().SaveGame(data);
  }
  return true;
}
