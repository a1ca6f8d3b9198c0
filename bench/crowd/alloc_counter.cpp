#include "bench/crowd/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstring>

// The allocator's own entry points, which the counting wrappers below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<bool> armed{false};
std::atomic<std::uint64_t> count{0};
[[maybe_unused]] void Note() {
  if (armed.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace alloc_counter {
void Arm() {
  count.store(0);
  armed.store(true);
}
std::uint64_t Disarm() {
  armed.store(false);
  return count.load();
}
std::uint64_t Count() {
  return count.load();
}
bool Available() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}
}  // namespace alloc_counter

// Interposed for the whole process: libstdc++'s operator new, TBB and every other library
// allocate through these. free() needs no wrapper: the memory comes from the same allocator.
// Not under AddressSanitizer, which owns malloc itself: there nothing is counted.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* malloc(std::size_t size) {
  Note();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  Note();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  Note();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  Note();
  void* p = __libc_memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
#endif
