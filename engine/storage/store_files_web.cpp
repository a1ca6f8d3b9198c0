#include <emscripten.h>

#include "engine/storage/store_files.h"

// The page's script copies the data folder to IndexedDB, at most one copy at a time (see
// packaging/web/ropeswarm_pre.js).
EM_JS(void, PersistInPage, (), {
  if (Module.rsPersistData) Module.rsPersistData();
});

namespace engine {

void PersistStoreFiles() {
  PersistInPage();
}

}  // namespace engine
