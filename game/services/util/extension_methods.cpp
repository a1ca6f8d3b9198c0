/*
 * Gives a particle system one constant start colour by setting both colours alike.
 */
#include "game/services/util/extension_methods.h"

#include "engine/render/particle_system.h"

void ExtensionMethods::SetColor(engine::ParticleSystem& system, engine::Vec4 color) {
  system.startColor = color;
  system.startColorAlt = color;
  system.randomColor = false;
}
