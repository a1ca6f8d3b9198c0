// Linked into every test program of the sanitizer build.
// GCC 12's runtime intercepts __tls_get_addr and mistakes some dynamic TLS blocks (those of the
// GL driver's threads) for an old glibc layout; the leak checker then crashes at exit after
// the tests have passed, depending only on where the block happens to land.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

// Mesa and SDL keep a few driver-lifetime allocations that the leak checker would report at
// exit of any program that opened a GL context.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
         "leak:llvmpipe\nleak:libdrm\nleak:libglapi\nleak:libSDL2\n";
}
