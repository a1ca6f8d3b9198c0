#pragma once

// The start-up of the services: two log lines, 60 frames per second and one tracked finger,
// then Persistence, Mono, FloatingText, AudioService, GameDataService, HapticService,
// RandomService, ColorService, CameraShakeSourceService and FileService registered in that
// order and initialized in that order, then the (empty) audio registration.
class GameServices {
 public:
  GameServices() = delete;
  static void Initialize();
};
