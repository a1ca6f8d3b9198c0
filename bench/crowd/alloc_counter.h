#pragma once
// Counts heap allocations made through malloc and its relatives (operator new included) by
// any thread of the process while armed, so a benchmark can show that its steady-state
// frames allocate nothing.
#include <cstdint>

namespace alloc_counter {

void Arm();
// Stops counting and returns the allocations since Arm().
std::uint64_t Disarm();
// The allocations since Arm() so far.
std::uint64_t Count();
// False where the counter cannot interpose the allocator (sanitizer builds): counts stay 0.
bool Available();

}  // namespace alloc_counter
