// Mesa keeps a few driver-lifetime allocations that the leak checker would report at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:"
         "llvmpipe\n"
         "leak:libdrm\nleak:libglapi\nleak:libSDL2\n";
}
