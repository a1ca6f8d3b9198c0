#pragma once

namespace engine {

// Hands the store's files to the device's persistent storage after a write. On the desktop the
// operating system's file cache already does (a no-op); the browser keeps files in memory
// until they are copied to its own storage, which this starts.
void PersistStoreFiles();

}  // namespace engine
