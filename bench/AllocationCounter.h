#pragma once

#include <cstddef>

namespace loto::bench {

/// Heap allocations made by the process so far (counted by the benchmark's operator new).
std::size_t AllocationCount();

} // namespace loto::bench
