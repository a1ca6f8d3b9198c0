#pragma once
#include "game/views/view_controller.h"

// Marks an object that can be destroyed.
class DestructibleViewController : public ViewController {
 public:
  bool IsDestructible() const { return true; }
  const char* typeName() const override { return "DestructibleViewController"; }
};
