#include "engine/storage/store_files.h"

namespace engine {

void PersistStoreFiles() {}

}  // namespace engine
