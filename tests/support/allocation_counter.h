#pragma once
// Counts every operator new of the test program it is linked into (any thread) while
// `counting` is set. The replacements live in allocation_counter.cpp; a test program adds that
// file to its sources and includes this header.
#include <atomic>

namespace allocation_counter {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
}  // namespace allocation_counter
