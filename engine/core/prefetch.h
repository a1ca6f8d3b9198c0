#pragma once
#include <cstddef>

namespace engine {

// Asks for the cache lines of an object ahead of use. Walks over thousands of objects spread
// over the heap (a crowd's renderers, animators, transforms) wait on memory more than they
// compute; touching the objects a few steps ahead hides most of that wait.
template <std::size_t Bytes>
inline void Prefetch(const void* object) {
  if (!object) return;
  const char* p = static_cast<const char*>(object);
  for (std::size_t offset = 0; offset < Bytes; offset += 64) __builtin_prefetch(p + offset);
}

template <class T>
inline void Prefetch(const T* object) {
  Prefetch<sizeof(T)>(static_cast<const void*>(object));
}

}  // namespace engine
