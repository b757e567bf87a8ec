// What this process holds, for finding leaks.
#pragma once

#include <cstddef>

namespace sim {

size_t open_handle_count();

// The bytes in use on all heaps.
size_t heap_bytes();

}  // namespace sim
