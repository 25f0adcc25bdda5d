// Cost of resuming a routine after a frame wait and after a condition wait, beside a bare coroutine
// resume over as many coroutines, and the routine phase's heap allocations.

#include "AllocationCounter.h"
#include "SideBySide.h"

#include "platform/engine/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/ResumableRoutine.h"
#include "platform/core/SceneEntity.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

// Also the divisor for the reported times, so they read as nanoseconds per coroutine.
constexpr int RoutineCount = 1000;

/// The least a coroutine resume can cost: suspends forever, resumed by hand.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not run until the first resume, so creating a Bare leaves the counter
        // untouched.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    // A plain handle that owns nothing: copying a Bare is harmless, and whoever holds it must
    // destroy the coroutine once.
    std::coroutine_handle<promise_type> handle;
};

Bare BareLoop(std::uint64_t& counter)
{
    while (true) {
        ++counter;
        co_await std::suspend_always{};
    }
}

platform::ResumableRoutine FrameLoop(std::uint64_t& counter)
{
    while (true) {
        ++counter;
        co_await platform::WaitFrame{};
    }
}

platform::ResumableRoutine ConditionLoop(std::uint64_t& counter, const std::uint64_t& frame)
{
    while (true) {
        ++counter;
        // begun is a copy taken when the wait starts, while frame is read live through the
        // reference. A wait begun in frame 5 holds until the phase raises frame to 6, then the
        // next one begins with 6.
        co_await platform::WaitUntil{[&frame, begun = frame] { return frame != begun; }};
    }
}

/// Resumes RoutineCount routines made by `make` once per iteration through the routine phase.
template <typename Make>
void RoutineResume(benchmark::State& state, Make make)
{
    platform::Engine engine;
    platform::Scene& scene = engine.CreateScene("Bench");
    engine.FinishLoading(scene);
    platform::LifecycleComponent& owner = engine.CreateEntity("Owner").AddComponent<platform::LifecycleComponent>();
    std::uint64_t counter = 0;
    std::uint64_t frame = 1;
    std::vector<Bare> bare;
    for (int i = 0; i < RoutineCount; ++i) {
        bare.push_back(BareLoop(counter));
        owner.StartRoutine(make(counter, frame));
    }
    // The frame must rise before ResumeDue, or the condition waits would still see the frame they
    // began in. The time passed follows at 90 frames a second: frame 90 is second 1.0.
    auto phase = [&] {
        ++frame;
        engine.Routines().ResumeDue(frame, static_cast<double>(frame) / 90.0);
    };
    // Takes the routines past their start before allocations are counted, leaving frame at 4.
    for (int warm = 0; warm < 3; ++warm) phase();

    const std::size_t allocationsBefore = loto::bench::AllocationCount();
    // The bare resumes are the baseline and the routine phase is the measured part, so the ratio
    // tells how many times a plain resume the scheduler costs.
    loto::bench::SideBySide(
        state, RoutineCount,
        [&bare] {
            for (const Bare& coroutine : bare) coroutine.handle.resume();
        },
        phase);
    // Allocations are per whole phase of RoutineCount routines, not per routine.
    state.counters["allocs/phase"] =
        static_cast<double>(loto::bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(counter);
    // The bare loops never finish, so their frames are freed by hand; each is suspended at its
    // co_await, as destroy requires.
    for (const Bare& coroutine : bare) coroutine.handle.destroy();
}

void ResumeAfterFrameWait(benchmark::State& state)
{
    RoutineResume(state, [](std::uint64_t& counter, const std::uint64_t&) { return FrameLoop(counter); });
}

void ResumeAfterConditionWait(benchmark::State& state)
{
    RoutineResume(state, [](std::uint64_t& counter, const std::uint64_t& frame) { return ConditionLoop(counter, frame); });
}

// Manual time is required because SideBySide sets each iteration's time itself, from the measured
// part alone.
BENCHMARK(ResumeAfterFrameWait)->UseManualTime();
BENCHMARK(ResumeAfterConditionWait)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
