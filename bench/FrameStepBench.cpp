// Cost of one steady-state frame step as the scene grows, and its heap allocations.

#include "AllocationCounter.h"

#include "platform/core/Engine.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/SceneEntity.h"

#include <benchmark/benchmark.h>

namespace {

/// A typical every-frame component: a little arithmetic on its entity's transform.
class Spinner final : public platform::LifecycleComponent {
protected:
    // Reads and writes back the local position, so a step covers a transform change for each
    // entity and not just the call.
    void OnFrame() override
    {
        glm::vec3 position = Entity().LocalPosition();
        position.y += 0.001f;
        Entity().SetLocalPosition(position);
    }
};

void FrameStep(benchmark::State& state)
{
    platform::Engine engine;
    platform::Scene& scene = engine.CreateScene("Bench");
    engine.FinishLoading(scene);
    for (int i = 0; i < state.range(0); ++i) engine.CreateEntity("Entity").AddComponent<Spinner>();
    // These steps run before the counter is read, so first-frame work stays out of both the time
    // and the allocation count.
    for (int warm = 0; warm < 3; ++warm) engine.Step(1.0 / 90.0);

    // The counter covers the whole process, so it is read directly before and after the loop, with
    // no setup or reporting in between.
    const std::size_t allocationsBefore = loto::bench::AllocationCount();
    for (auto _ : state) engine.Step(1.0 / 90.0);
    const std::size_t allocations = loto::bench::AllocationCount() - allocationsBefore;

    state.counters["entities"] = static_cast<double>(state.range(0));
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The value is in seconds and printed with an SI prefix: 1000 entities stepped in 50
    // microseconds show as "50n".
    state.counters["ns/entity"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(FrameStep)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
