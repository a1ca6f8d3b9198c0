/*
 * Clones the shake source template at start-up, keeps it across scene changes and holds a
 * reference to its impulse component. The reference is checked at each impulse, so a missing
 * template or component costs only a logged skip.
 */
#include "game/services/util/camera_shake_source_service.h"

#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"

void CameraShakeSourceService::OnInit() {
  engine::GameObject* source = engine::Resources::CloneTemplate("CameraShakeSource");
  if (!source) return;  // Resources has logged why
  impulseSource_ = source->GetComponent<engine::CameraImpulseSource>();
  if (!impulseSource_) {
    Dbg::LogError(this, "the template \"CameraShakeSource\" has no CameraImpulseSource");
  }
  engine::GameObject::KeepAcrossScenes(source);
}

void CameraShakeSourceService::GenerateCameraShakeImpulse() {
  engine::CameraImpulseSource* source = impulseSource_.get();
  if (!source) {
    Dbg::LogWarning(this, "no camera shake source: the impulse is skipped");
    return;
  }
  source->GenerateImpulse();
}
