/*
 * Brings the services up in stages that depend on each other: logging first, then application
 * settings, registration of every service, their initialization, and last the sound clips, which
 * need the audio service.
 */
#include "game/session/game_services.h"

#include <memory>

#include "engine/core/application.h"
#include "game/services/audio/audio_service.h"
#include "game/services/audio/sound_clips.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/floatingtext/floating_text.h"
#include "game/services/persistence/file_service.h"
#include "game/services/persistence/game_data_service.h"
#include "game/services/persistence/persistence.h"
#include "game/services/util/camera_shake_source_service.h"
#include "game/services/util/color_service.h"
#include "game/services/util/haptic_service.h"
#include "game/services/util/random_service.h"

void GameServices::Initialize() {
  const DbgCaller caller("GameServices");
  // Comes before the first log line.
  Dbg::Init();
  Dbg::Log(caller, "Game Initialization Started", LogColor::WHITE);
  Dbg::Log(caller,
           "App Name: " + engine::Application::productName() +
               "   Bundle ID: " + engine::Application::identifier() +
               "   App Version: " + engine::Application::version(),
           LogColor::WHITE);

  engine::Application::setTargetFrameRate(60);
  engine::Application::setMultiTouchEnabled(false);

  // Ownership passes to the locator. Services are initialized in the order registered here, so
  // moving a line also moves that service's set-up.
  ServiceLocator::RegisterService(std::make_unique<Persistence>());
  ServiceLocator::RegisterService(std::make_unique<Mono>());
  ServiceLocator::RegisterService(std::make_unique<FloatingText>());
  ServiceLocator::RegisterService(std::make_unique<AudioService>());
  ServiceLocator::RegisterService(std::make_unique<GameDataService>());
  ServiceLocator::RegisterService(std::make_unique<HapticService>());
  ServiceLocator::RegisterService(std::make_unique<RandomService>());
  ServiceLocator::RegisterService(std::make_unique<ColorService>());
  ServiceLocator::RegisterService(std::make_unique<CameraShakeSourceService>());
  ServiceLocator::RegisterService(std::make_unique<FileService>());

  // Called once all ten services are registered; one added below this line would miss this pass.
  ServiceLocator::Initialize();

  // Held in a named local because RegisterAudios takes its address, which must stay valid during
  // the call.
  const AudioService::AudioGroups groups = SoundClips::Groups();
  ServiceLocator::GetService<AudioService>().RegisterAudios(SoundClips::All(), &groups);
}
