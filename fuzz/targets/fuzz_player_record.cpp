/*
 * Gives libFuzzer its two hooks: setup before the run, then one record check per input, where a
 * fault aborts so that libFuzzer reports the input as a crash.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup(RS_CONTENT_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string fault = fuzz::PlayerRecord({reinterpret_cast<const char*>(data), size});
  if (!fault.empty()) {
    std::fprintf(stderr, "fuzz_player_record: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
