// The GL driver is loaded at run time and keeps thread-local blocks of its own; GCC 12's leak
// checker, tracking those blocks through __tls_get_addr, reads a stale entry at exit in this
// binary and crashes (the tests pass; only the check at exit dies). Without the tracking the
// driver's blocks are not scanned, and its allocations are suppressed anyway (see
// image_effects_fixture.cpp).
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
