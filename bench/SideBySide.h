#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace loto::bench {

/// Times `baseline` and `measured` in turn in every iteration of one benchmark, so both share the run's
/// machine state, and reports each per unit of `units` (ns) and their ratio. `prepare` runs untimed before
/// each pair. The iteration time is the measured part's (the benchmark must use manual time).
template <typename Prepare, typename Baseline, typename Measured>
void SideBySide(benchmark::State& state, double units, Prepare prepare, Baseline baseline, Measured measured)
{
    using Clock = std::chrono::steady_clock;
    double baselineSeconds = 0.0;
    double measuredSeconds = 0.0;
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        baseline();
        const Clock::time_point middle = Clock::now();
        measured();
        const Clock::time_point end = Clock::now();
        baselineSeconds += std::chrono::duration<double>(middle - start).count();
        const double measuredPart = std::chrono::duration<double>(end - middle).count();
        measuredSeconds += measuredPart;
        state.SetIterationTime(measuredPart);
    }
    const double perUnit = 1e9 / (units * static_cast<double>(state.iterations()));
    state.counters["baseline ns"] = baselineSeconds * perUnit;
    state.counters["measured ns"] = measuredSeconds * perUnit;
    state.counters["ratio"] = measuredSeconds / baselineSeconds;
}

template <typename Baseline, typename Measured>
void SideBySide(benchmark::State& state, double units, Baseline baseline, Measured measured)
{
    SideBySide(state, units, [] {}, baseline, measured);
}

} // namespace loto::bench
