#pragma once
#include <any>

#include "engine/core/component.h"

// A component that carries one value of any type for scene tools.
class GenericSerializable : public engine::Component {
 public:
  std::any o;
  const char* typeName() const override { return "GenericSerializable"; }
};
