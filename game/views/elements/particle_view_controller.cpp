#include "game/views/elements/particle_view_controller.h"

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/material_manager.h"

void ParticleViewController::Show() {
  ViewController::Show();
  isDestroyed = false;
  if (renderer && MaterialManager::instance) {
    if (auto material = MaterialManager::instance->GetInnerMaterial())
      renderer->material = material;
  }
  if (!ServiceLocator::HasService<Mono>()) return;
  // The view outlives the call in play (the pool keeps it); the reference covers a scene that
  // is torn down first.
  engine::Ref<ParticleViewController> self(this);
  ServiceLocator::GetService<Mono>().DelayedCall(delayedDestroy, [self] {
    if (ParticleViewController* view = self.get(); view && !view->isDestroyed) view->Reset();
  });
}

void ParticleViewController::Reset() {
  ViewController::Reset();
  isDestroyed = true;
}
