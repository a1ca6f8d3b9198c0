#pragma once
#include <cstdint>

#include "game/views/view_controller.h"

enum class EDGameElementType : std::int32_t {
  PATIENT = 0,
  POWERLENSE = 1,
  OPAQUELENSE = 2,
  FRAME = 3,
};

// A marker view that only carries its kind.
class EDGameElementViewController : public ViewController {
 public:
  EDGameElementType gameElementType = EDGameElementType::PATIENT;  // editor-set
  const char* typeName() const override { return "EDGameElementViewController"; }
};
