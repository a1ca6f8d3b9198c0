#pragma once
#include <string>

#include "engine/core/component.h"

// The marker on every pooled copy: the key of the pool that made it, so a copy can be handed
// back without its caller knowing where it came from.
class PooledObjectMonoExtension : public engine::Component {
 public:
  std::string objectKey;

  void SetKey(std::string key) { objectKey = std::move(key); }
  const std::string& GetKey() const { return objectKey; }

  const char* typeName() const override { return "PooledObjectMonoExtension"; }
};

// Registers PooledObjectMonoExtension (field "objectKey") so tools and live copies see it.
void RegisterPoolComponents();
