#pragma once

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace loto::bench {

/// Runs the benchmark's iterations, each casting the next of `rays` (in turn) through `cast`, which answers
/// whether that ray hit; reports the heap allocations of one cast and the share of casts that hit. One cast
/// before the count lets the index make what casts read, as the first cast after a scene's change does.
template <typename Ray, typename Cast>
void CastInTurn(benchmark::State& state, const std::vector<Ray>& rays, Cast cast)
{
    std::size_t next = 0;
    std::size_t hits = 0;
    cast(rays.front());
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        hits += cast(rays[next]) ? 1 : 0;
        next = next + 1 == rays.size() ? 0 : next + 1;
    }
    const auto perCast = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["allocs/cast"] = perCast(static_cast<double>(AllocationCount() - before));
    state.counters["hit%"] = perCast(100.0 * static_cast<double>(hits));
}

} // namespace loto::bench
