#pragma once
#include <memory>

#include "game/services/core/service_locator.h"

class Persistence;

// The minimal service set: just the persistence service. The game's own start-up registers
// its full list instead. A template so that this library does not depend on the persistence
// library: the call site includes Persistence's header, and tests may pass a stand-in.
class Services {
 public:
  Services() = delete;

  template <class PersistenceType = Persistence>
  static void Initialize() {
    ServiceLocator::RegisterService(std::make_unique<PersistenceType>());
  }
};
