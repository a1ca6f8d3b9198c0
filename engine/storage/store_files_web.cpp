#include <emscripten.h>

#include "engine/storage/store_files.h"

namespace engine {

// The page's script copies the data folder to IndexedDB, at most one copy at a time (see
// packaging/web/ropeswarm_pre.js).
void PersistStoreFiles() {
  EM_ASM({
    if (Module.rsPersistData) Module.rsPersistData();
  });
}

}  // namespace engine
