/*
 * Makes the element showcase and the blade sweep available to scene data by name, each with its
 * editor-set values; their running state, such as clocks and collected views, stays out.
 */
#include "game/debug/showcase/register_showcase_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/showcase/blade_sweep.h"
#include "game/debug/showcase/element_showcase.h"

void RegisterShowcaseComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<ElementShowcase>("ElementShowcase")
      .Field("interval", &ElementShowcase::interval)
      .Field("cubeTargets", &ElementShowcase::cubeTargets);
  registry.Register<BladeSweep>("BladeSweep")
      .Field("from", &BladeSweep::from)
      .Field("to", &BladeSweep::to)
      .Field("seconds", &BladeSweep::seconds)
      .Field("delay", &BladeSweep::delay);
}
