#pragma once
#include "engine/core/object.h"
#include "engine/render/camera_impulse.h"
#include "game/services/core/i_service.h"

// The camera-shake source: a persistent object made from the template "CameraShakeSource",
// whose impulse source the active virtual camera turns into a shake.
class CameraShakeSourceService : public IService {
 public:
  void OnInit() override;
  void OnDestroy() override {}

  // One impulse with the source's own settings; logged and skipped without a source.
  void GenerateCameraShakeImpulse();

  engine::CameraImpulseSource* impulseSource() const { return impulseSource_.get(); }

 private:
  engine::Ref<engine::CameraImpulseSource> impulseSource_;
};
