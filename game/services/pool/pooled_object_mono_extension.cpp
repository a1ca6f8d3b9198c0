/*
 * Registers the pool's marker component and its key field by name with the component registry.
 */
#include "game/services/pool/pooled_object_mono_extension.h"

#include "engine/core/component_registry.h"

void RegisterPoolComponents() {
  engine::ComponentRegistry::Get()
      .Register<PooledObjectMonoExtension>("PooledObjectMonoExtension")
      .Field("objectKey", &PooledObjectMonoExtension::objectKey);
}
