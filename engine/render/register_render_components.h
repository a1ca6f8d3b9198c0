#pragma once

namespace engine {

// Registers MeshRenderer, Camera, CameraBrain, VirtualCamera, CameraImpulseSource,
// LineRenderer, ParticleSystem and WorldText with their editor-set fields. Safe to call twice.
void RegisterRenderComponents();

}  // namespace engine
